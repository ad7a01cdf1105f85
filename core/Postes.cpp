/*
 * Keeps one session row per attachment and turns those rows, joined to Firebird's monitoring
 * tables, into lists of live sessions and running instances. Functions that need the session table
 * pick a connection, check what its database has, then open a TxTxCourte and copy the rows into
 * plain structs before it ends. SessionsDuCompte and PostesEnRetard filter what SessionsPostes
 * returns, and AttenteMiseANiveau words the late workstations as a message. MarquerMiseANiveau
 * sets a mark on the attachment, which FenetresOuvertes reads from another instance. Static
 * TxTablePresente objects share the presence answers between calls.
 */
#include "core/Postes.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Versions.h"

#include <QDate>

namespace zov {

namespace {

// Host of an attachment: its remote host, else its address, else "?".
// Firebird 3 writes the client's port after the address ("127.0.0.1/51234"):
// it is cut off, or each attachment of one program would be a host of its own.
const char* const SqlHote =
    "COALESCE(NULLIF(TRIM(A.MON$REMOTE_HOST), ''), "
    "NULLIF(TRIM(IIF(POSITION('/' IN A.MON$REMOTE_ADDRESS) > 0, "
    "LEFT(A.MON$REMOTE_ADDRESS, POSITION('/' IN A.MON$REMOTE_ADDRESS) - 1), A.MON$REMOTE_ADDRESS)), ''), '?')";

// The program's own, user attachments.
const char* const SqlDuProgramme = "A.MON$SYSTEM_FLAG = 0 AND A.MON$REMOTE_PROCESS CONTAINING 'ZovRivura'";

} // namespace

// ---------------------------------------------------------------------------

bool TxTablePresente::Dans(TxConnexion& c)
{
    // A closed connection answers false without recording anything, so the question is still asked
    // once it opens.
    if (!c.EstOuverte())
        return false;
    const auto lu = FLu.De(c);
    if (!lu->Vu) {
        // Firebird stores unquoted names in upper case and this comparison is exact, so the
        // constructor must be given upper-case names. With FColonne set, a missing table also
        // counts 0 rows and gives false.
        lu->Existe = FColonne ? c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS "
                                                               "WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?"),
                                                {QString::fromLatin1(FTable), QString::fromLatin1(FColonne)}, 0)
                                   > 0
                              : c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
                                                 {QString::fromLatin1(FTable)}, 0)
                                    > 0;
        // Set after the query: if that throws, Vu stays false and the next call asks again.
        lu->Vu = true;
    }
    return lu->Existe;
}

TxConnexion& ConnexionChoisie(TxConnexion* c) { return c ? *c : Connexion(); }

// Counts code points rather than QChars, so a surrogate pair is not cut in half: a letter, an
// emoji and a letter make 4 QChars but 3 code points, and n = 2 keeps the letter and the whole
// emoji. n must not be negative, since fromUcs4 takes -1 as a request to look for a terminating
// zero.
QString CouperCaracteres(const QString& s, int n)
{
    const QList<uint> u = s.toUcs4();
    if (u.size() <= n)
        return s;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(u.constData()), n);
}

// ---------------------------------------------------------------------------

TxTxCourte::TxTxCourte(TxConnexion& connexion, bool lectureSeule) : FLectureSeule(lectureSeule)
{
    FTx = std::make_unique<fb::Transaction>(connexion.Attachement(), lectureSeule);
    // If starting throws, the constructor has not finished, so the destructor and its commit do
    // not run.
    FTx->Demarrer();
}

TxTxCourte::~TxTxCourte()
{
    // No exception may leave a destructor, least of all while another one unwinds the stack. Each
    // step has its own try, so a statement that fails to close does not prevent the commit.
    try {
        if (FQ)
            FQ->Fermer();
    } catch (...) {
    }
    // The instruction was built on *FTx, so it goes before the transaction ends and is freed.
    FQ.reset();
    try {
        if (FTx->EstActive())
            FTx->Valider();
    } catch (...) {
        try {
            if (FTx->EstActive())
                FTx->Annuler();
        } catch (...) {
        }
    }
    FTx.reset();
}

fb::Instruction& TxTxCourte::Q(const QString& sql)
{
    // From here on a reference returned by an earlier Q dangles: its values must be copied out
    // first, as FenetresOuvertes does with moi.
    FQ.reset();
    FQ = std::make_unique<fb::Instruction>(*FTx, sql);
    return *FQ;
}

// A writer calls this to learn of a failed commit, which the destructor would hide. The destructor
// commits only a transaction that is still active, so it does not repeat a commit that succeeded.
void TxTxCourte::Valider()
{
    if (FQ)
        FQ->Fermer();
    if (FTx->EstActive())
        FTx->Valider();
}

// ---------------------------------------------------------------------------

QString MomentCourt(DateHeure quand)
{
    const QDateTime dt = quand.VersDateHeure();
    if (!dt.isValid())
        return QString();
    // A moment of 9 March at 14:05 reads "14:05" on that day and "09/03 14:05" on any other. The
    // year is not shown.
    if (dt.date() == QDate::currentDate())
        return dt.toString(QStringLiteral("HH:mm"));
    return dt.toString(QStringLiteral("dd/MM HH:mm"));
}

QString TxPosteSession::Libelle() const
{
    return Format(QStringLiteral("%s (%s) : %s, %s"),
                  {Poste, Utilisateur, VersionAffichable(Version), Format(Traduire(QStringLiteral("depuis %s")), {MomentCourt(Depuis)})});
}

// The recorded workstation name wins; without one the host stands in, so " pc-3 " gives "PC-3".
QString TxFenetreOuverte::NomPoste() const
{
    const QString p = Poste.trimmed();
    return p.isEmpty() ? Hote.trimmed().toUpper() : p;
}

QString TxFenetreOuverte::Qui() const
{
    // An instance without a session has no user name, so the workstation stands alone instead of
    // following an empty name.
    const QString u = Utilisateur.trimmed();
    if (u.isEmpty())
        return NomPoste();
    return Format(Traduire(QStringLiteral("%s sur %s")), {u, NomPoste()});
}

QString TxFenetreOuverte::Quand() const { return MomentCourt(Depuis); }

// ---------------------------------------------------------------------------

bool SessionsDisponibles(TxConnexion& c)
{
    static TxTablePresente table("POSTES_SESSIONS");
    return table.Dans(c);
}

namespace {

// A dossier the upgrade has not reached yet keeps its sessions without
// their account.
bool SessionsAvecCompte(TxConnexion& c)
{
    static TxTablePresente colonne("POSTES_SESSIONS", "ID_UTILISATEUR");
    return colonne.Dans(c);
}

} // namespace

void EnregistrerSession(int32_t idUtilisateur, const QString& utilisateur, const QString& poste, TxConnexion* connexion)
{
    TxConnexion& c = ConnexionChoisie(connexion);
    if (!SessionsDisponibles(c))
        return;
    const bool compte = SessionsAvecCompte(c);
    TxTxCourte t(c, false);
    // Rows of programs that ended without cleaning up. Another workstation
    // purging the same rows at the same moment makes this statement fail:
    // its own registration must still be written.
    try {
        t.Q(QStringLiteral("DELETE FROM POSTES_SESSIONS P WHERE NOT EXISTS "
                           "(SELECT 1 FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = P.CONNEXION)"))
            .Executer();
    } catch (const fb::EBase&) {
    }
    // Matching on the attachment number makes a second call on the same connection overwrite its
    // row instead of adding one. %1 and %2 are filled or left empty together, so the columns and
    // the values keep the same count.
    fb::Instruction& q = t.Q(QStringLiteral("UPDATE OR INSERT INTO POSTES_SESSIONS (CONNEXION, POSTE, UTILISATEUR, VERSION, DEPUIS%1) "
                                            "VALUES (CURRENT_CONNECTION, ?, ?, ?, CURRENT_TIMESTAMP%2) MATCHING (CONNEXION)")
                                 .arg(compte ? QStringLiteral(", ID_UTILISATEUR") : QString(),
                                      compte ? QStringLiteral(", ?") : QString()));
    // The order follows the question marks of the statement, with the account last because its
    // column may be absent.
    QVariantList valeurs{CouperCaracteres(Rogner(poste), 60), CouperCaracteres(Rogner(utilisateur), 120),
                         CouperCaracteres(QString::fromLatin1(VersionProgramme), 20)};
    // A session without an account stores NULL, not the 0 or negative number received.
    if (compte)
        valeurs << (idUtilisateur > 0 ? QVariant(idUtilisateur) : QVariant());
    q.LierPositions(valeurs);
    q.Executer();
    // Commits here rather than in the destructor, so that a registration that could not be saved
    // raises an error.
    t.Valider();
}

QVector<TxPosteSession> SessionsPostes(TxConnexion* connexion)
{
    QVector<TxPosteSession> r;
    TxConnexion& c = ConnexionChoisie(connexion);
    if (!SessionsDisponibles(c))
        return r;
    // The constant 0 keeps seven columns in the result, so q[6] can be read either way. It means
    // "no account", which SessionsDuCompte does not match.
    const QString compte = SessionsAvecCompte(c) ? QStringLiteral("P.ID_UTILISATEUR") : QStringLiteral("0");
    TxTxCourte t(c, true);
    // The inner join leaves out rows whose attachment has ended, so the list is right even before
    // EnregistrerSession purges them.
    fb::Instruction& q = t.Q(QStringLiteral(
        "SELECT P.CONNEXION, P.POSTE, P.UTILISATEUR, P.VERSION, P.DEPUIS, "
        "       IIF(P.CONNEXION = CURRENT_CONNECTION, TRUE, FALSE) AS COURANT, %1 "
        "  FROM POSTES_SESSIONS P JOIN MON$ATTACHMENTS A ON A.MON$ATTACHMENT_ID = P.CONNEXION "
        " ORDER BY P.POSTE, P.DEPUIS").arg(compte));
    q.Executer();
    while (q.Suivante()) {
        TxPosteSession s;
        s.Connexion = q[0].Entier64();
        s.Poste = Rogner(q[1].Texte());
        s.Utilisateur = Rogner(q[2].Texte());
        s.Version = Rogner(q[3].Texte());
        s.Depuis = q[4].Date();
        s.Courant = q[5].Booleen();
        s.IdUtilisateur = q[6].Entier();
        r.push_back(s);
    }
    return r;
}

QVector<TxPosteSession> SessionsDuCompte(int32_t idUtilisateur, TxConnexion* connexion)
{
    QVector<TxPosteSession> r;
    // Sessions recorded without an account carry 0: without this test, asking for 0 would return
    // all of them.
    if (idUtilisateur <= 0)
        return r;
    for (const TxPosteSession& s : SessionsPostes(connexion))
        if (s.IdUtilisateur == idUtilisateur)
            r.push_back(s);
    return r;
}

QVector<TxPosteSession> PostesEnRetard(const QString& version, TxConnexion* connexion)
{
    QVector<TxPosteSession> r;
    // The caller's own session is skipped, or an upgrade started from an older registered version
    // would wait for itself.
    for (const TxPosteSession& s : SessionsPostes(connexion))
        if (!s.Courant && ComparerVersions(s.Version, version) < 0)
            r.push_back(s);
    return r;
}

QString AttenteMiseANiveau(const QString& version, TxConnexion* connexion)
{
    const QVector<TxPosteSession> l = PostesEnRetard(version, connexion);
    // An empty text tells the caller that no workstation holds up the upgrade.
    if (l.isEmpty())
        return QString();
    QStringList textes;
    for (const TxPosteSession& s : l)
        textes << s.Libelle();
    return Format(Traduire(QStringLiteral("La mise à niveau attend que ces postes soient mis à jour en %s ou déconnectés "
                                          "(d'abord les postes, ensuite la base) : %s.")),
                  {VersionAffichable(version), textes.join(QStringLiteral(" ; "))});
}

void MarquerMiseANiveau(bool enCours, TxConnexion* connexion)
{
    try {
        TxConnexion& c = ConnexionChoisie(connexion);
        if (!c.EstOuverte())
            return;
        // Read only is enough: the mark is a context variable, not table data. In the USER_SESSION
        // namespace it belongs to the attachment and outlives this transaction.
        TxTxCourte t(c, true);
        fb::Instruction& q = t.Q(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'ZOV_MISE_A_NIVEAU', ?) FROM RDB$DATABASE"));
        // Binding NULL removes the variable, which clears the mark.
        q.Lier(0, enCours ? QVariant(QStringLiteral("1")) : QVariant());
        q.Executer();
        // The function is evaluated when the row is fetched, so without this call the mark might
        // not be set. RDB$DATABASE holds a single row, hence a single evaluation.
        q.Suivante();
    } catch (...) {
    }
}

QVector<TxFenetreOuverte> FenetresOuvertes(TxConnexion* connexion)
{
    QVector<TxFenetreOuverte> r;
    try {
        TxConnexion& c = ConnexionChoisie(connexion);
        if (!c.EstOuverte())
            return r;
        const bool avecSessions = SessionsDisponibles(c);
        TxTxCourte t(c, true);
        fb::Instruction& moi = t.Q(QStringLiteral("SELECT %1, COALESCE(A.MON$REMOTE_PID, 0) FROM MON$ATTACHMENTS A "
                                                  "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION")
                                       .arg(QLatin1String(SqlHote)));
        moi.Executer();
        if (!moi.Suivante())
            return r;
        // Copied now, because the next t.Q destroys moi.
        const QString monHote = Rogner(moi[0].Texte());
        const qint64 monPid = moi[1].Entier64();

        // One line per attachment of the program, with MARQUE at 1 when it carries the upgrade
        // mark and 0 otherwise.
        const QString attachements =
            QStringLiteral("SELECT A.MON$ATTACHMENT_ID AS ID, %1 AS HOTE, COALESCE(A.MON$REMOTE_PID, 0) AS PID, "
                           "       A.MON$TIMESTAMP AS DEBUT, "
                           "       (SELECT COUNT(*) FROM MON$CONTEXT_VARIABLES V "
                           "         WHERE V.MON$ATTACHMENT_ID = A.MON$ATTACHMENT_ID "
                           "           AND V.MON$VARIABLE_NAME = 'ZOV_MISE_A_NIVEAU' AND V.MON$VARIABLE_VALUE = '1') AS MARQUE "
                           "  FROM MON$ATTACHMENTS A WHERE %2")
                .arg(QLatin1String(SqlHote), QLatin1String(SqlDuProgramme));
        // Folds the attachments of one host and process into one line. If a process holds two
        // attachments and only one has a session, COUNT gives 1 and MAX and MIN ignore the other's
        // NULLs, so the names still come through. Without the table, the second query returns the
        // same eight columns in the same order, and its constant 1 makes EnSession true.
        const QString sql = avecSessions
            ? QStringLiteral("SELECT X.HOTE, X.PID, MIN(X.DEBUT), SUM(X.MARQUE), MAX(S.POSTE), MAX(S.UTILISATEUR), "
                             "       MIN(S.DEPUIS), COUNT(S.CONNEXION) "
                             "  FROM (%1) X LEFT JOIN POSTES_SESSIONS S ON S.CONNEXION = X.ID "
                             " GROUP BY X.HOTE, X.PID ORDER BY X.HOTE, X.PID")
                  .arg(attachements)
            : QStringLiteral("SELECT X.HOTE, X.PID, MIN(X.DEBUT), SUM(X.MARQUE), CAST(NULL AS VARCHAR(60)), "
                             "       CAST(NULL AS VARCHAR(120)), CAST(NULL AS TIMESTAMP), 1 "
                             "  FROM (%1) X GROUP BY X.HOTE, X.PID ORDER BY X.HOTE, X.PID")
                  .arg(attachements);
        fb::Instruction& q = t.Q(sql);
        q.Executer();
        while (q.Suivante()) {
            const QString hote = Rogner(q[0].Texte());
            const qint64 pid = q[1].Entier64();
            const bool memeHote = hote.compare(monHote, Qt::CaseInsensitive) == 0;
            // Both must match, as processes on two hosts can have the same number.
            if (memeHote && pid == monPid)
                continue; // the caller itself
            TxFenetreOuverte f;
            f.Hote = hote;
            f.Pid = quint32(pid);
            f.Poste = Rogner(q[4].Texte());
            f.Utilisateur = Rogner(q[5].Texte());
            f.Depuis = q[6].EstNull() ? q[2].Date() : q[6].Date();
            f.EnSession = q[7].Entier64() > 0;
            // One marked attachment is enough to mark the whole instance.
            f.MiseANiveau = q[3].Entier64() > 0;
            f.MemeHote = memeHote;
            r.push_back(f);
        }
    } catch (...) {
        // An error halfway through the rows gives an empty list, not a partial one.
        r.clear();
    }
    return r;
}

} // namespace zov
