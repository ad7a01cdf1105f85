/*
 * Tells the database who is writing, through Firebird context variables, and reads the audit
 * journal back as events, texts and a list query. The person posed on the process-wide connection
 * is also remembered in gPersonne, under a mutex, and PoserContexteOuverture hands it to later
 * connections to the same dossier. That memory is emptied when the process-wide connection
 * attaches again, so PoserContexteSession has to follow each such opening. Variables set through
 * Poser are best effort, whereas errors in the opening block and in the journal's own queries
 * reach the caller.
 */
#include "core/Journal.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <atomic>
#include <mutex>

#include <utility>

namespace zov {

namespace {

// Code is compared with the ACTION column; Libelle is the French label, held as UTF-8.
struct Action {
    const char* Code;
    const char* Libelle;
};

// Read by both ActionLisible and SqlJournalAudit, so an entry added here reaches the record
// history and the event list together. A code absent from the table is shown as it is stored.
const Action Actions[] = {
    {"CREATION", "Création"}, {"MODIF", "Modification"},       {"SUPPR", "Suppression"},
    {"MODIF_LOT", "Modification groupée"}, {"CNX", "Connexion"}, {"CNX_ECHEC", "Connexion refusée"},
    {"VALID", "Validation"},
};

// Journalling never stops the work: a failure to set a variable is dropped.
// No database open is the common case (before sign-in, in tests): checked
// first, as an exception thrown and caught costs more than the opening of a
// light screen.
void Poser(const char* espace, const char* nom, const QVariant& valeur, TxConnexion* connexion = nullptr)
{
    // Connexion() is called inside the try as well, so its own failure is dropped like that of the
    // setting.
    try {
        TxConnexion& c = connexion ? *connexion : Connexion();
        if (!c.EstOuverte())
            return;
        c.Attachement().PoserContexte(c.Transaction(), QString::fromLatin1(espace), QString::fromLatin1(nom), valeur);
    } catch (...) {
    }
}

// The person posed on the process-wide connection, and its dossier.
struct TxPersonneProcessus {
    // Zero means nobody; PoserContexteOuverture passes the person on only when this is positive
    // and Base equals the new connection's ChaineBase().
    int32_t Id = 0;
    QString Poste;
    QString Base;
};

// Guards every access to gPersonne, since a background task may open its connection while the
// person changes. The program flag below is atomic instead and needs no lock.
std::mutex gVerrouPersonne;
TxPersonneProcessus gPersonne;
std::atomic<bool> gProgrammeDesPersonnes{false};

// No connection given and the process-wide one given explicitly count alike, so both ways of
// calling update the remembered person.
bool EstPrincipale(const TxConnexion* connexion) { return !connexion || connexion == &TxConnexion::Instance(); }

// The left join keeps events whose account is absent, with an empty user name. An account with a
// blank name is shown by its code. The text ends with a space because callers append their WHERE
// directly.
const char* ColonnesEvenement =
    "SELECT J.ID_JOURNAL, J.HORODATAGE, J.ID_UTILISATEUR, "
    "COALESCE(NULLIF(TRIM(U.NOM), ''), NULLIF(TRIM(U.CODE), ''), '') AS UTILISATEUR, "
    "J.POSTE, J.CLE_FONCTION, J.ACTION, J.TABLE_CIBLE, J.ID_CIBLE, J.TABLE_PARENT, J.ID_PARENT, J.DETAIL, "
    "J.CNX_ADRESSE, J.CNX_PROCESSUS, J.CNX_PID, J.CNX_COMPTE, J.CNX_ID "
    "FROM JOURNAL_AUDIT J LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = J.ID_UTILISATEUR ";

// Expects the query to stand on a row, and finds columns by name: a column renamed in
// ColonnesEvenement must be renamed here too.
TxEvenementJournal LireLigne(const TxRequete& q)
{
    TxEvenementJournal e;
    e.Id = q.Champ(QStringLiteral("ID_JOURNAL")).Entier64();
    e.Quand = q.Champ(QStringLiteral("HORODATAGE")).Date();
    e.IdUtilisateur = q.Champ(QStringLiteral("ID_UTILISATEUR")).Entier();
    e.Utilisateur = q.Champ(QStringLiteral("UTILISATEUR")).Texte();
    e.Poste = q.Champ(QStringLiteral("POSTE")).Texte();
    e.Fonction = q.Champ(QStringLiteral("CLE_FONCTION")).Texte();
    e.Action = q.Champ(QStringLiteral("ACTION")).Texte();
    e.Table_ = q.Champ(QStringLiteral("TABLE_CIBLE")).Texte();
    e.IdCible = q.Champ(QStringLiteral("ID_CIBLE")).Entier64();
    e.TableParent = q.Champ(QStringLiteral("TABLE_PARENT")).Texte();
    e.IdParent = q.Champ(QStringLiteral("ID_PARENT")).Entier64();
    e.Detail = q.Champ(QStringLiteral("DETAIL")).Texte();
    e.CnxAdresse = q.Champ(QStringLiteral("CNX_ADRESSE")).Texte();
    e.CnxProcessus = q.Champ(QStringLiteral("CNX_PROCESSUS")).Texte();
    e.CnxPid = q.Champ(QStringLiteral("CNX_PID")).Entier();
    e.CnxCompte = q.Champ(QStringLiteral("CNX_COMPTE")).Texte();
    e.CnxId = q.Champ(QStringLiteral("CNX_ID")).Entier64();
    return e;
}

// Shortens one detail line while keeping its label whole: the limit of 60 characters counts from
// after the first ": ". The cut falls at the first ". " within that span, otherwise at the limit.
// "Note: Livré. Rappeler" has its value at 6 and the full stop at 11, and gives "Note: Livré…".
QString Raccourcir(const QString& ligne)
{
    const qsizetype p = ligne.indexOf(QStringLiteral(": "));
    const qsizetype debut = p < 0 ? 0 : p + 2;
    qsizetype coupe = ligne.indexOf(QStringLiteral(". "), debut);
    if (coupe < 0 || coupe > debut + 60)
        coupe = debut + 60;
    // A line that ends before the limit is returned whole, without an ellipsis; a final full stop
    // with no space after it cuts nothing.
    if (coupe >= ligne.size())
        return ligne;
    QString r = ligne.left(coupe);
    while (!r.isEmpty() && r.back().isSpace())
        r.chop(1);
    return r + QChar(0x2026);
}

} // namespace

QString TxEvenementJournal::ActionLisible() const
{
    for (const auto& a : Actions)
        if (Action == QLatin1String(a.Code))
            return QString::fromUtf8(a.Libelle);
    return Action;
}

// The connection's number decides whether there is anything to say; the process and account parts
// are each left out when blank or zero, and the colon goes with them when none remains.
QString TxEvenementJournal::ConnexionLisible() const
{
    if (CnxId <= 0)
        return {};
    const QString ou = Rogner(CnxAdresse).isEmpty()
        ? Format(Traduire(QStringLiteral("Connexion %s sur le poste du dossier (moteur embarqué)")), {QString::number(CnxId)})
        : Format(Traduire(QStringLiteral("Connexion %s depuis %s")), {QString::number(CnxId), Rogner(CnxAdresse)});
    QStringList quoi;
    if (!Rogner(CnxProcessus).isEmpty())
        quoi << Rogner(CnxProcessus);
    if (CnxPid > 0)
        quoi << Format(Traduire(QStringLiteral("processus %s")), {QString::number(CnxPid)});
    if (!Rogner(CnxCompte).isEmpty())
        quoi << Format(Traduire(QStringLiteral("compte de la base %s")), {Rogner(CnxCompte)});
    return quoi.isEmpty() ? ou : ou + QStringLiteral(" : ") + quoi.join(QStringLiteral(", "));
}

// Joins the non-blank lines of Detail, each shortened on its own by Raccourcir: "Nom: A", an empty
// line and "Ville: B" give "Nom: A ; Ville: B".
QString TxEvenementJournal::Resume() const
{
    QStringList parts;
    QString d = Detail;
    d.remove(u'\r');
    for (const QString& l : d.split(u'\n')) {
        const QString t = l.trimmed();
        if (!t.isEmpty())
            parts << Raccourcir(t);
    }
    return parts.join(QStringLiteral(" ; "));
}

void PoserContexteSession(int32_t idUtilisateur, const QString& poste, TxConnexion* connexion)
{
    // Forgotten before being set again, so posing an id of zero, or posing while the connection is
    // closed, leaves no earlier person for later connections to inherit.
    if (EstPrincipale(connexion)) {
        std::lock_guard<std::mutex> v(gVerrouPersonne);
        gPersonne = {};
        if (idUtilisateur > 0 && TxConnexion::Instance().EstOuverte())
            gPersonne = {idUtilisateur, poste.trimmed().left(60), TxConnexion::Instance().Params().ChaineBase()};
    }
    // Without a person the screen is reset along with the user and workstation, so that later
    // writes do not carry the previous person's screen.
    if (idUtilisateur <= 0) {
        Poser("USER_SESSION", "ZOV_UTILISATEUR", QVariant(), connexion);
        Poser("USER_SESSION", "ZOV_POSTE", QVariant(), connexion);
        Poser("USER_SESSION", "ZOV_FONCTION", QVariant(), connexion);
        return;
    }
    Poser("USER_SESSION", "ZOV_UTILISATEUR", QString::number(idUtilisateur), connexion);
    Poser("USER_SESSION", "ZOV_POSTE", poste.trimmed().left(60), connexion);
}

// Has to be called before connections are opened: the flag is read as each one opens, and changing
// it does not alter what an open attachment already carries.
void DeclarerProgrammeDesPersonnes(bool oui) { gProgrammeDesPersonnes = oui; }

bool EstProgrammeDesPersonnes() { return gProgrammeDesPersonnes.load(); }

void PoserContexteOuverture(TxConnexion& connexion)
{
    const bool principale = &connexion == &TxConnexion::Instance();
    TxPersonneProcessus p;
    {
        std::lock_guard<std::mutex> v(gVerrouPersonne);
        // A new attachment of the process-wide connection carries nobody
        // until the login (or the reconnection) poses its person again.
        if (principale)
            gPersonne = {};
        else if (gPersonne.Id > 0 && gPersonne.Base == connexion.Params().ChaineBase())
            p = gPersonne;
    }
    // Stays empty only in the program declared as writing for persons. Any other program ends up
    // with a name, so the early return below is taken when there is neither a tool to announce nor
    // a person to pass on.
    QString outil;
    if (!EstProgrammeDesPersonnes()) {
        outil = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
        if (Rogner(outil).isEmpty())
            outil = QFileInfo(QStringLiteral("/proc/self/exe")).fileName();
        if (Rogner(outil).isEmpty())
            outil = QStringLiteral("outil");
    }
    if (outil.isEmpty() && p.Id <= 0)
        return;
    // A block, run whole in a short read-only transaction of its own: a
    // context lasts as long as the attachment, writes nothing, and no
    // transaction is left open (an archive or a dossier met damaged opens too).
    QString corps;
    // RDB$SET_CONTEXT is a function, so its result has to go somewhere: X only receives it. Names
    // are written through LitteralSql because they become part of the block's text.
    if (!outil.isEmpty())
        corps += QStringLiteral("  X = RDB$SET_CONTEXT('USER_SESSION', 'ZOV_OUTIL', %1);\n").arg(LitteralSql(outil.left(60)));
    if (p.Id > 0)
        corps += QStringLiteral("  X = RDB$SET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR', '%1');\n"
                                "  X = RDB$SET_CONTEXT('USER_SESSION', 'ZOV_POSTE', %2);\n")
                     .arg(p.Id)
                     .arg(LitteralSql(p.Poste));
    const auto t = connexion.TransactionLecture();
    TxRequete q(connexion, *t, QStringLiteral("EXECUTE BLOCK AS DECLARE X INTEGER; BEGIN\n%1END").arg(corps), true);
    q.Executer();
    q.Fermer();
    t->Valider();
}

// Sets the screen on the process-wide connection only. The key is trimmed, cut to 60 characters
// and upper-cased, so " tiers " is stored as "TIERS"; a blank key poses a null value.
void PoserFonctionJournal(const QString& cleEcran)
{
    const QString cle = cleEcran.trimmed();
    Poser("USER_SESSION", "ZOV_FONCTION", cle.isEmpty() ? QVariant() : QVariant(cle.left(60).toUpper()));
}

// A USER_TRANSACTION variable ends with its transaction, so the mark must be set in the
// transaction that does the bulk writes, and set again for the next one.
void MarquerLotAudit() { Poser("USER_TRANSACTION", "ZOV_AUDIT_LOT", QStringLiteral("1")); }

// Takes the person and screen from the variables posed on the same connection, so they must be set
// beforehand; without a workstation the row says SCRIPT. The row count is put on the first line of
// the detail, which makes it the first item of Resume().
void JournaliserLot(const QString& table, const QString& detail, int32_t nbLignes, TxConnexion* connexion)
{
    (connexion ? *connexion : Connexion()).Executer(
        QStringLiteral(
            "INSERT INTO JOURNAL_AUDIT (ID_UTILISATEUR, POSTE, CLE_FONCTION, ACTION, TABLE_CIBLE, DETAIL) VALUES ("
            "CAST(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') AS INTEGER), "
            "COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_POSTE'), 'SCRIPT'), "
            "RDB$GET_CONTEXT('USER_SESSION', 'ZOV_FONCTION'), 'MODIF_LOT', ?, ?)"),
        {table.left(31), Denombrer(nbLignes, QStringLiteral("%d ligne ecrite"), QStringLiteral("%d lignes ecrites")) + u'\n' + detail});
}

// Gathers the events of the record itself and those of rows that name it as their parent, latest
// first; the journal id orders events with the same timestamp. A blank table or an id that is not
// positive gives an empty list without a query.
QVector<TxEvenementJournal> HistoriqueFiche(const QString& table, qint64 id)
{
    QVector<TxEvenementJournal> r;
    const QString t = table.trimmed().toUpper();
    if (t.isEmpty() || id <= 0)
        return r;
    TxRequete q(Connexion(), QString::fromLatin1(ColonnesEvenement)
                                 + QStringLiteral("WHERE (J.TABLE_CIBLE = :T AND J.ID_CIBLE = :I) "
                                                  "OR (J.TABLE_PARENT = :T AND J.ID_PARENT = :I) "
                                                  "ORDER BY J.HORODATAGE DESC, J.ID_JOURNAL DESC"));
    q.Lier(QStringLiteral("T"), t);
    q.Lier(QStringLiteral("I"), id);
    for (q.Ouvrir(); !q.Eof(); q.Suivant())
        r << LireLigne(q);
    return r;
}

bool LireEvenementJournal(qint64 id, TxEvenementJournal& evenement)
{
    // Cleared before the search, so a result of false leaves an empty event rather than the one
    // the caller held before.
    evenement = TxEvenementJournal();
    TxRequete q(Connexion(), QString::fromLatin1(ColonnesEvenement) + QStringLiteral("WHERE J.ID_JOURNAL = ?"));
    q.Lier(0, id);
    if (!q.Ouvrir())
        return false;
    evenement = LireLigne(q);
    return true;
}

// Builds the action label into the query as a CASE over the Actions table, with labels translated
// at the time of the call. exprFiche is inserted as SQL text, not bound as a value, and may refer
// to the columns of J and U.
QString SqlJournalAudit(const QString& exprFiche)
{
    QString cas = QStringLiteral("CASE J.ACTION");
    for (const auto& a : Actions)
        cas += QStringLiteral(" WHEN %1 THEN %2")
                   .arg(LitteralSql(QString::fromLatin1(a.Code)), LitteralSql(Traduire(QString::fromUtf8(a.Libelle))));
    cas += QStringLiteral(" ELSE J.ACTION END");
    // RESUME is computed by the engine: trailing line feeds are removed, the others become " ; ",
    // and the whole is cut at 300 characters. Unlike Resume(), it does not shorten each line. Both
    // texts go in through a single arg call, so a percent sign followed by a digit inside one of
    // them is not taken for a placeholder.
    return QStringLiteral(
               "SELECT J.ID_JOURNAL, J.HORODATAGE AS QUAND, "
               "COALESCE(NULLIF(TRIM(U.NOM), ''), NULLIF(TRIM(U.CODE), ''), '') AS UTILISATEUR, "
               "J.POSTE, J.ACTION, %1 AS ACTION_LIB, J.TABLE_CIBLE, J.ID_CIBLE, %2 AS FICHE, "
               "J.CLE_FONCTION, "
               "CAST(LEFT(REPLACE(TRIM(TRAILING ASCII_CHAR(10) FROM J.DETAIL), ASCII_CHAR(10), ' ; '), 300) "
               "AS VARCHAR(300)) AS RESUME "
               "FROM JOURNAL_AUDIT J LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = J.ID_UTILISATEUR")
        .arg(cas, exprFiche.isEmpty() ? QStringLiteral("J.LIBELLE_CIBLE") : exprFiche);
}

} // namespace zov
