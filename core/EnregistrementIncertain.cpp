/*
 * Follows a save from the moment it is held to the answer about a commit that stayed silent. Holds
 * form a stack per thread; while the save runs, NoterCreation and EnregistrerAvecCle write the row
 * it concerns into the innermost one. A row noted with no hold waits in CreationLibre until
 * PrendreCreation copies it or OublierCreation drops it. Later ChercherEnregistrement turns the
 * key into done, not done or unknown, and NumeroEnregistrement turns the row found into words for
 * a person. The hold, the counter and the free row are thread-local, so a save must stay on one
 * thread.
 */
#include "core/EnregistrementIncertain.h"
#include "core/ErreursBase.h"
#include "core/Langue.h"

#include <QRegularExpression>
#include <QUuid>

namespace zov {

QString NouvelleCleEnregistrement() { return QUuid::createUuid().toString(QUuid::Id128); }

// Attente starts empty here; EnregistrerAvecCle fills it on the exception's way up if nothing did
// so before.
EValidationIncertaine::EValidationIncertaine(const fb::EBase& origine)
    : fb::EBase(origine.Message(), origine.Statut(), origine.SqlState())
{
}

QString TexteValidationIncertaine(bool verifiee)
{
    // The halves are joined before Traduire, which therefore receives one of two whole sentences;
    // a change to either half changes the text it is given.
    const QString debut = QStringLiteral("Le serveur Firebird n'a pas répondu après l'envoi de l'enregistrement : il a "
                                         "peut-être abouti. Ce qui est à l'écran est gardé ; ");
    return Traduire(debut
                    + (verifiee ? QStringLiteral("dès le retour du serveur, le programme vérifie s'il a été fait, avant "
                                                 "tout nouvel enregistrement.")
                                : QStringLiteral("au retour du serveur, vérifiez s'il a été fait avant de l'enregistrer "
                                                 "de nouveau.")));
}

namespace {

// Top of the stack of holds, linked downwards through FAvant; null when no save is held.
thread_local TxEnregistrementTenu* Tenu = nullptr;
// A count and not a flag, so that upkeep can nest: when the inner of two ends, 1 remains and
// Active stays true.
thread_local int TenuesPoste = 0;
thread_local TxEnregistrementEnAttente CreationLibre;

} // namespace

TxEnregistrementTenu::TxEnregistrementTenu(TxEnregistrementEnAttente& attente) : Attente(attente), FAvant(Tenu)
{
    Tenu = this;
}

// Puts back the hold that was current at construction, so holds must end in the reverse order of
// their creation.
TxEnregistrementTenu::~TxEnregistrementTenu() { Tenu = FAvant; }

TxEnregistrementTenu* TxEnregistrementTenu::EnCours() { return Tenu; }

TxTenuePoste::TxTenuePoste() { ++TenuesPoste; }

TxTenuePoste::~TxTenuePoste() { --TenuesPoste; }

bool TxTenuePoste::Active() { return TenuesPoste > 0; }

void TxTenuePoste::DansTransaction(TxConnexion& c, const std::function<void()>& action)
{
    // Lives until the whole transaction call has returned or thrown, so it covers more than action
    // alone.
    const TxTenuePoste tenue;
    c.DansTransaction(action);
}

void NoterCreation(const QString& table, const QString& colonneId, const QVariant& cle)
{
    const QString ligne = cle.toString().trimmed();
    TxEnregistrementEnAttente& attente = Tenu ? Tenu->Attente : CreationLibre;
    // A filled Table marks the slot as taken, which keeps the first row noted. An empty key or "0"
    // names no row and leaves the slot free for a later one.
    if (!attente.Table.isEmpty() || ligne.isEmpty() || ligne == QLatin1String("0"))
        return;
    attente.Table = table;
    attente.ColonneId = colonneId;
    attente.Ligne = ligne;
}

void PrendreCreation(TxEnregistrementEnAttente& attente)
{
    // Only the row is copied, never the key or Marque, and a row already named in attente wins.
    // CreationLibre keeps its content until OublierCreation.
    if (!attente.Table.isEmpty() || CreationLibre.Table.isEmpty())
        return;
    attente.Table = CreationLibre.Table;
    attente.ColonneId = CreationLibre.ColonneId;
    attente.Ligne = CreationLibre.Ligne;
}

void OublierCreation() { CreationLibre = {}; }

void NoterCreation(const TxRequete& insertion)
{
    if (insertion.Eof() || insertion.NbChamps() < 1)
        return;
    // Only the first returned column is captured, to match Champ(0) below. "insert into Tiers
    // (CODE) values (?) returning ID_TIERS" gives TIERS and ID_TIERS once in upper case, the only
    // case NomSql accepts; the dot also crosses line breaks, for statements written over several
    // lines.
    static const QRegularExpression forme(QStringLiteral("^\\s*INSERT\\s+INTO\\s+([A-Z][A-Z0-9_$]*)\\b.*\\bRETURNING\\s+([A-Z][A-Z0-9_$]*)"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = forme.match(insertion.Sql());
    if (m.hasMatch())
        NoterCreation(m.captured(1).toUpper(), m.captured(2).toUpper(), insertion.Champ(0).Texte());
}

void EnregistrerAvecCle(TxConnexion& c, const TxEnregistrementEnAttente& attente, const std::function<void()>& action)
{
    // Read before action runs, since action may open the transaction itself. Above 0, the save
    // joins an outer transaction whose commit comes later and is not this call's.
    const bool propre = c.NiveauTransaction() == 0;
    // The held save of that key names its row by the key: what the save
    // writes on the way (a new customer) does not.
    if (propre && Tenu && Tenu->Attente.Cle == attente.Cle && !attente.EstVide()) {
        // Set before action so that NoterCreation finds Table taken and leaves it alone. Ligne is
        // emptied because the row's id is not known yet: the lookup will find it by the key.
        Tenu->Attente.Table = attente.Table;
        Tenu->Attente.ColonneId = attente.ColonneId;
        Tenu->Attente.Ligne.clear();
    }
    try {
        action();
    } catch (EValidationIncertaine& e) {
        // An exception that already names its save keeps that name. It is caught by non-const
        // reference, so the bare throw below sends on the same object with Attente filled.
        if (propre && e.Attente.EstVide())
            e.Attente = attente;
        throw;
    }
}

namespace {

bool NomSql(const QString& nom)
{
    // Table and column names cannot be bound as parameters and go into the SQL text, so only 1 to
    // 31 capitals, digits and underscores pass, starting with a letter.
    static const QRegularExpression motif(QStringLiteral("^[A-Z][A-Z0-9_]{0,30}$"));
    return motif.match(nom).hasMatch();
}

// The column, or the expression over the row T, that names a saved row.
QString ExpressionNumero(const QString& table)
{
    // T is the alias that NumeroEnregistrement gives the table; each expression here relies on it.
    static const char* const numerotees[] = {"PIECES_VENTE",     "PIECES_ACHAT",       "PIECES_STOCK",
                                             "INVENTAIRES",      "REMISES_BANQUE",     "LOTS_PRELEVEMENT",
                                             "LOTS_VIREMENT",    "REGLEMENTS_CLIENTS", "REGLEMENTS_FOURNISSEURS"};
    for (const char* t : numerotees)
        if (table == QLatin1String(t))
            return QStringLiteral("T.NUMERO");
    // LPAD keeps two digits for day and month: day 3 of month 7 reads 03/07.
    if (table == QLatin1String("TRANSFERTS_COMPTA"))
        return QStringLiteral("'du ' || LPAD(EXTRACT(DAY FROM T.DATE_DU), 2, '0') || '/' || LPAD(EXTRACT(MONTH FROM T.DATE_DU), 2, "
                              "'0') || '/' || EXTRACT(YEAR FROM T.DATE_DU) || ' au ' || LPAD(EXTRACT(DAY FROM T.DATE_AU), 2, '0') "
                              "|| '/' || LPAD(EXTRACT(MONTH FROM T.DATE_AU), 2, '0') || '/' || EXTRACT(YEAR FROM T.DATE_AU)");
    if (table == QLatin1String("VOVN_VEHICULES"))
        return QStringLiteral("(SELECT COALESCE(V.IMMATRICULATION, V.VIN) FROM VEHICULES V WHERE V.ID_VEHICULE = T.ID_VEHICULE)");
    if (table == QLatin1String("VEHICULES"))
        return QStringLiteral("COALESCE(T.IMMATRICULATION, T.VIN)");
    // A third party by its name and its code: « DUPONT Jean (CLI0000001) ».
    if (table == QLatin1String("TIERS"))
        return QStringLiteral("COALESCE((SELECT FIRST 1 TRIM(A.NOM) || ' (' FROM TIERS_ADRESSES A WHERE A.ID_TIERS = T.ID_TIERS "
                              "AND TRIM(A.NOM) <> '' ORDER BY A.FACTURATION_PRINCIPALE DESC, A.ID_ADRESSE), '') || TRIM(T.CODE) "
                              "|| IIF(EXISTS (SELECT 1 FROM TIERS_ADRESSES A WHERE A.ID_TIERS = T.ID_TIERS AND TRIM(A.NOM) <> ''), "
                              "')', '')");
    if (table == QLatin1String("ARTICLES"))
        return QStringLiteral("TRIM(T.CODE)");
    // Empty sends the caller on to the journal's catalogue.
    return {};
}

// What the journal names a row of the table by (its catalogue's
// expression over the row, « {L}.CODE »), when it has one.
QString ExpressionCatalogue(TxConnexion& c, const QString& table)
{
    const QString e = c.ScalaireChaine(QStringLiteral("SELECT TRIM(EXPR_LIBELLE) FROM CATALOGUE_AUDIT WHERE NOM_TABLE = ?"), {table},
                                       QString());
    return e.isEmpty() ? QString() : QString(e).replace(QLatin1String("{L}"), QLatin1String("T"));
}

// The one column of the table's primary key, read in the schema.
QString ColonneCle(TxConnexion& c, const QString& table)
{
    // HAVING drops a key of several columns, which then yields the empty default, and NomSql
    // refuses it in the caller. MIN is there because the query is an aggregate.
    return c
        .ScalaireChaine(QStringLiteral("SELECT TRIM(MIN(S.RDB$FIELD_NAME)) FROM RDB$RELATION_CONSTRAINTS R JOIN RDB$INDEX_SEGMENTS "
                                       "S ON S.RDB$INDEX_NAME = R.RDB$INDEX_NAME WHERE R.RDB$RELATION_NAME = ? AND "
                                       "R.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' HAVING COUNT(*) = 1"),
                        {table}, QString())
        .trimmed();
}

} // namespace

QString NumeroEnregistrement(TxConnexion& c, const TxEnregistrementEnAttente& attente, const QString& ligne)
{
    if (ligne.isEmpty() || ligne == QLatin1String("0") || !NomSql(attente.Table))
        return {};
    const QString colonne = attente.ColonneId.isEmpty() ? ColonneCle(c, attente.Table) : attente.ColonneId;
    if (!NomSql(colonne))
        return {};
    QString expression = ExpressionNumero(attente.Table);
    if (expression.isEmpty())
        expression = ExpressionCatalogue(c, attente.Table);
    if (expression.isEmpty())
        return {};
    // The three texts are replaced in a single arg call, so a "%2" inside a catalogue expression
    // would not be substituted in turn. The row's key is bound.
    return c
        .ScalaireChaine(QStringLiteral("SELECT %1 FROM %2 T WHERE T.%3 = ?").arg(expression, attente.Table, colonne), {ligne},
                        QString())
        .trimmed();
}

TxIssueEnregistrement ChercherEnregistrement(TxConnexion& c, const TxEnregistrementEnAttente& attente, qint64& id)
{
    QString ligne;
    const TxIssueEnregistrement issue = ChercherEnregistrement(c, attente, ligne);
    // A code such as "A2", or an empty key, converts to 0.
    id = ligne.toLongLong();
    return issue;
}

TxIssueEnregistrement ChercherEnregistrement(TxConnexion& c, const TxEnregistrementEnAttente& attente, QString& ligne)
{
    ligne.clear();
    // The row's own key: a row that did not say it before (a wait an
    // earlier version handed over), or the row a landed save made.
    const bool parLigne = NomSql(attente.Table) && NomSql(attente.ColonneId);
    // Without a key, or with an unmarked one and no usable table and column, there is nowhere to
    // look: the answer comes without any read.
    if (attente.EstVide() || (!attente.Marque && !parLigne))
        return TxIssueEnregistrement::iePasFait;
    try {
        const std::unique_ptr<fb::Transaction> t = c.TransactionLecture(TxIsolationLecture::ilDerniereVersion);
        bool trouve = false;
        // Tells whether a row exists apart from what it holds: a NULL first field still counts as
        // found and leaves ligne as it was.
        const auto chercher = [&](const QString& sql) {
            TxRequete q(c, *t, sql);
            q.Lier(0, attente.Cle);
            const bool trouvee = q.Ouvrir();
            if (trouvee && q.NbChamps() > 0 && !q.Champ(0).EstNull())
                ligne = q.Champ(0).Texte().trimmed();
            return trouvee;
        };
        if (attente.Marque) {
            // Selects NULL because only the presence of the key matters here; ligne stays empty
            // for the steps below.
            trouve = chercher(QStringLiteral("SELECT NULL FROM ENREGISTREMENTS_FAITS WHERE CLE = ?"));
            if (trouve && !attente.Ligne.isEmpty())
                ligne = attente.Ligne;
            else if (trouve && parLigne) {
                // Landed all the same when its row cannot be named.
                try {
                    // The result is ignored on purpose: the mark already proves the save landed,
                    // so trouve stays true even if no row carries the key.
                    chercher(QStringLiteral("SELECT %1 FROM %2 WHERE CLE_ENREGISTREMENT = ?").arg(attente.ColonneId, attente.Table));
                } catch (const std::exception& e) {
                    // A lost server must reach the outer handler to become ieInconnue; another
                    // error here only costs the row's name.
                    if (EstServeurPerdu(e))
                        throw;
                    ligne.clear();
                }
            }
        } else {
            trouve = chercher(QStringLiteral("SELECT %1 FROM %2 WHERE CLE_ENREGISTREMENT = ?").arg(attente.ColonneId, attente.Table));
        }
        t->Valider();
        return trouve ? TxIssueEnregistrement::ieFait : TxIssueEnregistrement::iePasFait;
    } catch (const std::exception& e) {
        // The save still being committed holds its row: asked again later.
        if (EstServeurPerdu(e) || EstConflitVerrou(e))
            return TxIssueEnregistrement::ieInconnue;
        // Neither a lost server nor a lock conflict: the caller gets the error, not an outcome.
        throw;
    }
}

} // namespace zov
