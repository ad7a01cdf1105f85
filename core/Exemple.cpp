/*
 * Answers whether the open dossier is a sample, and applies what follows from that: a limit on
 * rows, refused operations, login hints and a password change that is not imposed. Nearly
 * everything goes through EstExemple, which reads the company rows once per opening of a
 * connection and then answers from a memo that Marquer resets. ExigerPlafond is meant to run
 * inside the caller's own transaction, before the write, so that its lock covers both the count
 * and the new row. Building a dossier is handed to a function that must have been installed
 * beforehand.
 */
#include "core/Exemple.h"
#include "core/CacheConnexion.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/TacheFond.h"
#include "core/Utilisateurs.h"

#include "core/ErreursBase.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <QRegularExpression>

namespace zov {

namespace {

// The answer for one opening of a connection.
struct Memo {
    // False until the database has been read; Exemple means nothing before that.
    bool Lu = false;
    bool Exemple = false;
};

TxCacheConnexion<Memo>& Memos()
{
    static TxCacheConnexion<Memo> c;
    return c;
}

// Accepts a capital letter followed by at most 30 capitals, digits, underscores or dollar signs.
// The name is pasted into the SQL text, where a "?" parameter cannot stand for a table, so this
// check must come first.
bool NomDeTable(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^[A-Z][A-Z0-9_$]{0,30}$"));
    return re.match(t).hasMatch();
}

TxConstructeurExemple& Constructeur()
{
    static TxConstructeurExemple c;
    return c;
}

void Ecraser(QString& s)
{
    // The characters are overwritten before the string is emptied: clearing first would let go of
    // the buffer with the password still in it.
    s.fill(u'\0');
    s.clear();
    s.squeeze();
}

int& AttentePlafondMs()
{
    static int ms = 3000;
    return ms;
}

// Two saves that count at once would both find room for the last row: the
// count and the write after it are taken one at a time, under the lock of
// the sample's company row, held until the caller's transaction ends.
// Transactions never wait for a lock, so it is asked again for a while.
void TenirSociete(TxConnexion& c)
{
    QElapsedTimer attente;
    attente.start();
    int pause = 2;
    for (;;) {
        try {
            c.ScalaireEntier(QStringLiteral("SELECT FIRST 1 ID_SOCIETE FROM SOCIETES WHERE COALESCE(EXEMPLE, FALSE) "
                                            "ORDER BY ID_SOCIETE WITH LOCK"),
                             {}, 0);
            return;
        } catch (const std::exception& e) {
            // Only a lock conflict is worth another try; any other error goes up unchanged.
            if (!EstConflitVerrou(e))
                throw;
            const qint64 reste = AttentePlafondMs() - attente.elapsed();
            if (reste <= 0)
                throw EchecExplique(EZov(Traduire(QStringLiteral("Un autre poste enregistre dans ce dossier d'exemple : réessayez."))));
            // The random part keeps two waiting stations from retrying in step. With pause at 2
            // the sleep is 2 to 4 ms, then 4 to 8, up to 16 to 32, and never longer than the time
            // left.
            QThread::msleep(ulong(std::min<qint64>(reste, pause + QRandomGenerator::global()->bounded(pause + 1))));
            pause = std::min(pause * 2, 16);
        }
    }
}

} // namespace

// With 0, the first conflict is refused without any retry.
void TxExemple::DefinirAttentePlafond(int ms) { AttentePlafondMs() = ms < 0 ? 3000 : ms; }

void TxDossierExemple::Effacer()
{
    Ecraser(MotDePasseAdministrateur);
    Ecraser(MotDePasseEmploye);
}

bool TxExemple::EstExemple()
{
    TxConnexion& c = ConnexionCourante();
    if (!c.EstOuverte())
        return false;
    const auto m = Memos().De(c);
    if (!m->Lu) {
        // Lu is set only after the query has succeeded, so a failed read is tried again at the
        // next call.
        m->Exemple = c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM SOCIETES WHERE COALESCE(EXEMPLE, FALSE)"), {}, 0) > 0;
        m->Lu = true;
    }
    return m->Exemple;
}

// The count is taken before the new row is written: 29 rows let the 30th in, 30 rows raise the
// error.
void TxExemple::ExigerPlafond(const QString& table, const QString& condition, const QString& libelle,
                              const QVariantList& parametres)
{
    if (!EstExemple())
        return;
    const QString t = table.trimmed().toUpper();
    if (!NomDeTable(t))
        throw EZov(Format(QStringLiteral("Table de comptage refusée : « %s »."), {table}));
    // A blank condition counts the whole table and keeps the WHERE clause valid.
    const QString cond = condition.trimmed().isEmpty() ? QStringLiteral("1 = 1") : condition;
    TxConnexion& c = ConnexionCourante();
    // The lock must precede the count, and is skipped outside a transaction, where nothing would
    // hold it until the write.
    if (c.DansUneTransaction())
        TenirSociete(c);
    const int n = c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(t, cond), parametres, 0);
    if (n >= Plafond)
        throw EZov(Format(Traduire(QStringLiteral("Dossier d'exemple : %d %s au plus. Créez votre propre dossier pour aller plus loin.")),
                          {Plafond, libelle}));
}

void TxExemple::InterdireSiExemple(const QString& message)
{
    if (EstExemple())
        throw EZov(message);
}

void TxExemple::Marquer(bool exemple)
{
    TxConnexion& c = Connexion();
    c.DansTransaction([&] {
        c.Executer(exemple ? QStringLiteral("UPDATE SOCIETES SET EXEMPLE = TRUE") : QStringLiteral("UPDATE SOCIETES SET EXEMPLE = FALSE"));
    });
    // Reached only if the transaction did not throw; otherwise the memo keeps its answer.
    Memos().De(c)->Lu = false;
}

TxDossierExemple TxExemple::CreerDossier(const QString& code, const QString& nom, const QString& jeu, const TxJournalExemple& journal)
{
    // Calling an empty std::function would throw std::bad_function_call instead of a message the
    // user can read.
    if (!Constructeur())
        throw EZov(Traduire(QStringLiteral("Les dossiers d'exemple ne sont pas disponibles dans ce programme.")));
    return Constructeur()(code, nom, jeu, journal);
}

void TxExemple::InstallerConstructeur(TxConstructeurExemple constructeur)
{
    Constructeur() = std::move(constructeur);
}

QString TxExemple::CodeLibre(const QString& base)
{
    const QString racine = TxConnexion::RacineVue();
    const QString b = base.trimmed();
    if (racine.isEmpty())
        return b;
    for (int n = 1;; ++n) {
        const QString code = n == 1 ? b : b + QString::number(n);
        const QFileInfo f(racine + code);
        // exists() follows links and is false for a broken one, so isSymLink() is needed to count
        // that name as taken. With DEMO and DEMO2 present, the result is DEMO3.
        if (!f.exists() && !f.isSymLink())
            return code;
    }
}

namespace {

const QString CompteAdministrateur = QStringLiteral("Administrateur");

} // namespace

QString TxExemple::CompteSansChangementImpose() { return EstExemple() ? CompteAdministrateur : QString(); }

QString TxExemple::IndiceConnexion(const QString& code)
{
    if (!EstExemple())
        return {};
    const QString c = Rogner(code);
    // A blank or overlong code skips the lock lookup and falls through to the general hint.
    if (!c.isEmpty() && c.size() <= TxUtilisateurs::LongueurMaxCode) {
        TxRequete q(Connexion(), QStringLiteral("SELECT CODE, EST_ADMIN, VERROU_JUSQUA FROM UTILISATEURS "
                                                "WHERE CODE = ? AND VERROU_JUSQUA > LOCALTIMESTAMP"));
        q.Lier(0, c);
        if (q.Ouvrir()) {
            const QString compte = Rogner(q.Champ(0).Texte());
            const QString heure = q.Champ(2).Date().VersDateHeure().toString(QStringLiteral("HH:mm"));
            const int autres = Connexion().ScalaireEntier(
                QStringLiteral("SELECT COUNT(*) FROM UTILISATEURS WHERE EST_ADMIN AND ACTIF AND CODE <> ? "
                               "AND (VERROU_JUSQUA IS NULL OR VERROU_JUSQUA <= LOCALTIMESTAMP)"),
                {compte}, 0);
            // The last administrator able to sign in has nobody to unlock him.
            if (autres == 0)
                return Format(Traduire("Dossier d'exemple : le compte %s se rouvre seul à %s, avec son mot de passe."),
                              {compte, heure});
            return Format(Traduire("Dossier d'exemple : le compte %s se rouvre seul à %s ; un administrateur peut aussi le "
                                   "déverrouiller tout de suite (Administration ▸ Utilisateurs et droits)."),
                          {compte, heure});
        }
    }
    const int id = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_UTILISATEUR FROM UTILISATEURS WHERE CODE = ?"),
                                              {CompteAdministrateur}, 0);
    if (id <= 0 || !TxUtilisateurs::DoitChangerMotDePasse(id))
        return {};
    return Format(Traduire("Dossier d'exemple : entrez avec %s et le mot de passe donné à sa création."), {CompteAdministrateur});
}

// An unmarked account is answered without looking at the dossier. In a sample, a marked
// Administrateur gives a count of 1, hence false; another marked account gives 0, hence true.
bool TxExemple::DoitChangerMotDePasse(int32_t id)
{
    const bool marque = TxUtilisateurs::DoitChangerMotDePasse(id);
    if (!marque || !EstExemple())
        return marque;
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM UTILISATEURS WHERE ID_UTILISATEUR = ? AND UPPER(CODE) = UPPER(?)"),
               {id, CompteAdministrateur}, 0)
        == 0;
}

} // namespace zov
