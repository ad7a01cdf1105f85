/*
 * Holds the accounts of a dossier: reading and writing them, signing in, passwords and lock-outs,
 * groups, rights, and the unlock by a support code. Administrative changes follow one path: open a
 * transaction, call ExigerAdministrateurActif, update the row through ExecuterSansLigneAuto, then
 * write the journal row, so that the change and its trace commit or roll back together. The login
 * works without a session and leaves the account it accepted in DernierAuthentifie, which
 * ExigerTitulaire consults when that person then sets a password or a name. Passwords are hashed
 * before a transaction starts, so no row stays locked during that slow step.
 */
#include "core/EnregistrementIncertain.h"
#include "core/Utilisateurs.h"
#include "core/DroitsEnVigueur.h"
#include "core/ValeursSql.h"
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/MotDePasse.h"
#include "core/Preferences.h"

#include <QThread>

#include <algorithm>

namespace zov {

namespace {

// MDP_CHANGE_LE on this day: the password is to be changed at the next login.
const char* const Marqueur = "TIMESTAMP '1900-01-01 00:00:00'";

// Spends the time of a real check when no account has the typed code.
const char* const CleFictive = "AAAAAAAAAAAAAAAAAAAAAA==";

const char* const ProduitDeblocage = "rivura";

// Puts the one marker literal wherever {MARQUEUR} stands, so the statements that write it and
// those that test it cannot drift apart. The text is read as Latin-1: keep these statements in
// plain ASCII.
QString Sql(const char* texte) { return QString::fromLatin1(texte).replace(QLatin1String("{MARQUEUR}"), QLatin1String(Marqueur)); }

[[noreturn]] void CompteDisparu() { throw EZov(Traduire(QStringLiteral("Ce compte n'existe plus."))); }

// An unknown code and a wrong password both end here, with the same words.
[[noreturn]] void IdentifiantIncorrect() { throw EZov(QStringLiteral("Identifiant ou mot de passe incorrect.")); }

// Finds the characters of Unicode category Cc, such as a tab, a line feed or a NUL.
bool ContientControle(const QString& s)
{
    for (QChar c : s)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// A code no account can hold is never sent to the database.
bool CodeLisible(const QString& code)
{
    return !code.isEmpty() && code.size() <= TxUtilisateurs::LongueurMaxCode && !ContientControle(code);
}

// Lengths are counted in UTF-16 units, so a character outside the basic plane, such as an emoji,
// counts for two. A minimum of 0 leaves only the upper limit in force.
void ExigerLongueurMdp(const QString& motDePasse, int minimum)
{
    if (motDePasse.size() < minimum)
        throw EZov(Format(Traduire(QStringLiteral("Le mot de passe doit comporter au moins %d caractères.")), {minimum}));
    if (motDePasse.size() > TxUtilisateurs::LongueurMaxMdp)
        throw EZov(Format(Traduire(QStringLiteral("Le mot de passe tient en %d caractères au plus.")),
                          {TxUtilisateurs::LongueurMaxMdp}));
}

// A write of the login: the row may be held for an instant by another
// attempt on the same account, which then is waited for rather than lost.
void AvecReprise(const std::function<void()>& travail)
{
    // The work may run several times, so it must assign its results afresh on each run and never
    // add to them.
    const TxEcritureSansCompte connexion("CONNEXION");
    for (int essai = 0;; ++essai) {
        try {
            Connexion().DansTransaction(travail);
            return;
        } catch (const std::exception& e) {
            // Other errors go up at once, and so does a lock conflict inside a caller's
            // transaction, since running the work again there would stay within that same
            // transaction. Otherwise up to 150 pauses of 20 ms allow 151 attempts, about 3 seconds
            // of waiting.
            if (!EstConflitVerrou(e) || Connexion().DansUneTransaction() || essai >= 150)
                throw;
        }
        QThread::msleep(20);
    }
}

// The row as the login read it. Later writes compare against it, because another workstation may
// change the row between the read and the write.
struct Compte {
    int32_t Id = 0;
    QString Code, Nom, Email, Cle, Sel;
    int Iterations = 0;
    bool EstAdmin = false, Actif = false, Verrouille = false;
    DateHeure VerrouJusqua, DerniereConnexion;
};

// Returns false for a code that cannot exist or has no row, and then leaves the record untouched.
// Whether the account is locked is worked out by the server against its own clock, so a wrong
// clock on the workstation changes nothing. A NULL VERROU_JUSQUA makes the comparison unknown,
// which IIF turns into FALSE.
bool LireCompte(const QString& code, Compte& c)
{
    if (!CodeLisible(code))
        return false;
    TxRequete q(Connexion(), QStringLiteral(
        "SELECT ID_UTILISATEUR, CODE, NOM, EMAIL, MDP_CLE, MDP_SEL, MDP_ITERATIONS, EST_ADMIN, ACTIF, "
        "VERROU_JUSQUA, DERNIERE_CNX, IIF(VERROU_JUSQUA > LOCALTIMESTAMP, TRUE, FALSE) AS VERROUILLE "
        "FROM UTILISATEURS WHERE CODE = ?"));
    q.Lier(0, code);
    if (!q.Ouvrir())
        return false;
    c.Id = q.Champ(QStringLiteral("ID_UTILISATEUR")).Entier();
    c.Code = Rogner(q.Champ(QStringLiteral("CODE")).Texte());
    c.Nom = Rogner(q.Champ(QStringLiteral("NOM")).Texte());
    c.Email = Rogner(q.Champ(QStringLiteral("EMAIL")).Texte());
    c.Cle = q.Champ(QStringLiteral("MDP_CLE")).Texte();
    c.Sel = q.Champ(QStringLiteral("MDP_SEL")).Texte();
    c.Iterations = q.Champ(QStringLiteral("MDP_ITERATIONS")).Entier(0);
    c.EstAdmin = q.Champ(QStringLiteral("EST_ADMIN")).Booleen();
    c.Actif = q.Champ(QStringLiteral("ACTIF")).Booleen();
    c.VerrouJusqua = q.Champ(QStringLiteral("VERROU_JUSQUA")).Date();
    c.DerniereConnexion = q.Champ(QStringLiteral("DERNIERE_CNX")).Date();
    c.Verrouille = q.Champ(QStringLiteral("VERROUILLE")).Booleen();
    return true;
}

[[noreturn]] void Verrouille(DateHeure jusqua)
{
    throw EZov(Format(QStringLiteral("Compte temporairement verrouillé après plusieurs échecs. Nouvelle tentative possible à %s."),
                      {jusqua.VersDateHeure().toString(QStringLiteral("HH:mm"))}));
}

// After a write of the login found the row changed under it: the answer
// the row now calls for.
[[noreturn]] void RefusSelonEtat(const QString& code)
{
    // Reads the row again to learn why the guarded update matched nothing. The lock is tested
    // first, then the inactive account. An account that is gone, or whose password changed
    // meanwhile, gets the general answer.
    Compte c;
    if (LireCompte(code, c)) {
        if (c.Verrouille)
            Verrouille(c.VerrouJusqua);
        if (!c.Actif)
            throw EZov(Traduire(QStringLiteral("Ce compte est désactivé. Contactez l'administrateur.")));
    }
    IdentifiantIncorrect();
}

// State of the current-password test of this process.
struct EtatMotDePasseActuel {
    // The session these failures belong to. When it differs from the current one the count no
    // longer applies, so a new login starts again from zero without any explicit reset.
    QString CleSession;
    int Echecs = 0;
};

EtatMotDePasseActuel& EtatActuel()
{
    static EtatMotDePasseActuel e;
    return e;
}

QString CleSessionCourante()
{
    // Joins the account's id and the opening time of the session. Seventeen significant digits
    // reproduce a double exactly, so two sessions of one account opened at different moments get
    // different keys.
    return QString::number(Session().Utilisateur().Id) + u'|' + QString::number(Session().OuverteLe().Jours(), 'g', 17);
}

// For rows whose author is known here rather than read from the database's session context. An
// author of 0 or less is stored as NULL, and the workstation's name is cut to 60 characters.
void EcrireJournal(int32_t auteur, const QString& poste, const QString& action, const QString& table, const QVariant& idCible,
                   const QString& detail)
{
    Connexion().Executer(QStringLiteral("INSERT INTO JOURNAL_AUDIT (ID_UTILISATEUR, POSTE, ACTION, TABLE_CIBLE, ID_CIBLE, DETAIL) "
                                        "VALUES (?, ?, ?, ?, ?, ?)"),
                         {auteur > 0 ? QVariant(auteur) : QVariant(), TexteOuNull(poste.left(60)), action, TexteOuNull(table),
                          idCible, detail});
}

// An update of an account whose journal row this unit writes itself (or,
// for the login's stamp, the login row): the audit trigger's own row, which
// would name no author at the login and no change elsewhere, is left out for
// that statement only.
void SansLigneAuto(const std::function<void()>& travail)
{
    TxConnexion& c = Connexion();
    c.DansTransaction([&] {
        const QString espace = QStringLiteral("USER_TRANSACTION"), nom = QStringLiteral("ZOV_AUDIT_LOT");
        // The former value is kept and put back rather than cleared, so a call nested in another
        // one does not end the outer one's setting.
        const QVariant avant = c.Attachement().LireContexte(c.Transaction(), espace, nom);
        c.Attachement().PoserContexte(c.Transaction(), espace, nom, QStringLiteral("COMPTE"));
        try {
            travail();
        } catch (...) {
            // The variable belongs to the transaction, which can go on if a caller catches the
            // error. Left in place, it would also affect that caller's later updates.
            c.Attachement().PoserContexte(c.Transaction(), espace, nom, avant);
            throw;
        }
        c.Attachement().PoserContexte(c.Transaction(), espace, nom, avant);
    });
}

// Returns the number of rows touched. Callers read 0 as an account that has vanished or a row that
// changed since it was read.
int ExecuterSansLigneAuto(const QString& sql, const QVariantList& params)
{
    int n = 0;
    SansLigneAuto([&] { n = Connexion().Executer(sql, params); });
    return n;
}

// The request of an account, read again with a row lock by the unlock.
TxDemandeDeblocage LireDemande(const QString& code, bool verrouiller, int32_t* id)
{
    // Only an active administrator gets a request. An unknown code, an ordinary user and an
    // inactive account all leave ok false and receive the same message. With verrouiller the row
    // is read WITH LOCK, which holds only until the transaction ends, so the caller must already
    // have one open.
    const QString c = Rogner(code);
    bool ok = false;
    TxDemandeDeblocage d;
    if (CodeLisible(c)) {
        TxRequete q(Connexion(), QStringLiteral("SELECT ID_UTILISATEUR, CODE, NOM, MDP_SEL, EST_ADMIN, ACTIF FROM UTILISATEURS "
                                                "WHERE CODE = ?")
                                     + (verrouiller ? QStringLiteral(" WITH LOCK") : QString()));
        q.Lier(0, c);
        if (q.Ouvrir() && q.Champ(QStringLiteral("EST_ADMIN")).Booleen() && q.Champ(QStringLiteral("ACTIF")).Booleen()) {
            ok = true;
            // The id is optional: a caller that only displays the request passes a null pointer.
            if (id)
                *id = q.Champ(QStringLiteral("ID_UTILISATEUR")).Entier();
            d.Compte = Rogner(q.Champ(QStringLiteral("CODE")).Texte());
            d.Nom = Rogner(q.Champ(QStringLiteral("NOM")).Texte());
            // The request code depends on the stored MDP_SEL, which is rewritten along with the
            // password. A password set in between therefore gives another request code, and the
            // answer made for the old one no longer fits.
            d.Code = CodeDemande(QString::fromLatin1(ProduitDeblocage), d.Compte, Rogner(q.Champ(QStringLiteral("MDP_SEL")).Texte()));
        }
    }
    if (!ok)
        throw EZov(Traduire(QStringLiteral("Le mot de passe d'un compte est redonné par un administrateur du dossier, depuis "
                                           "Administration puis Utilisateurs et droits : contactez la personne qui gère les "
                                           "comptes de votre société."))
                   + QStringLiteral("\r\n\r\n")
                   + Traduire(QStringLiteral("Si c'est l'administrateur lui-même qui a perdu le sien, choisissez son compte, puis "
                                             "cliquez de nouveau sur « Mot de passe oublié » : le support pourra le débloquer.")));
    // Takes the company with the lowest id, active or not. With no company at all the name is
    // empty.
    d.Dossier = Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT FIRST 1 RAISON_SOCIALE FROM SOCIETES ORDER BY ID_SOCIETE"), {}, QString()));
    return d;
}

// Returns the answer's last valid day, or raises. An empty list of keys means those of
// ClesDeblocage(); a caller can pass its own list instead.
QDate ControlerReponse(const TxDemandeDeblocage& d, const QString& reponse, const QVector<TxClePublique>& cles)
{
    // The server's date decides, not this workstation's clock.
    QDate aujourdhui;
    {
        TxRequete q(Connexion(), QStringLiteral("SELECT CURRENT_DATE FROM RDB$DATABASE"));
        if (q.Ouvrir())
            aujourdhui = q.Champ(0).Date().VersDate();
    }
    QDate expiration;
    const int etat = VerifierCodeReponse(QString::fromLatin1(ProduitDeblocage), d.Code, reponse, aujourdhui,
                                         cles.isEmpty() ? ClesDeblocage() : cles, expiration);
    // Only edValide returns. The unreadable and the expired answers have their own messages, and
    // every remaining state falls into the last one, so a state added later is refused by default.
    switch (etat) {
    case edValide:
        return expiration;
    case edReponseIllisible:
        throw EZov(Traduire(QStringLiteral(
            "Ce code de déblocage est incomplet ou mal recopié : collez-le en entier, tel que le support l'a envoyé.")));
    case edExpire:
        throw EZov(Format(Traduire(QStringLiteral(
                              "Ce code de déblocage n'est plus valable depuis le %s. Refaites une demande au support.")),
                          {expiration.toString(QStringLiteral("dd/MM/yyyy"))}));
    default:
        throw EZov(Traduire(QStringLiteral(
            "Ce code de déblocage n'est pas celui de cette demande. Il ne vaut que pour le compte et le dossier de la "
            "demande envoyée, et une seule fois : si le mot de passe a changé depuis, refaites une demande.")));
    }
}

// The account that passed the last login of this process, in that
// database: before the session opens, the login's must-change step may
// change it, and nothing else.
struct CompteAuthentifie {
    // Zero means that nobody has signed in, or that the last attempt failed.
    int32_t Id = 0;
    // Ids are numbered within each database, so the same id in another dossier may be someone
    // else. The connection string ties the id to the base where the password was checked.
    QString Base;
};

CompteAuthentifie& DernierAuthentifie()
{
    static CompteAuthentifie c;
    return c;
}

// PoserNom and ChangerMotDePasse serve the holder of the account only: the
// session's own account, or, with no session, the account that has just
// signed in while its password (or, for the name, its name) is still to be
// set.
void ExigerTitulaire(int32_t id, bool nom)
{
    // With a session open, the id alone decides, and even an administrator cannot pass for someone
    // else here.
    if (Session().EstOuverte()) {
        if (id != Session().Utilisateur().Id)
            throw EZovDroitRefuse(Traduire(QStringLiteral(
                "Seul le titulaire d'un compte change ici son mot de passe ou son nom : un administrateur passe par la fiche du compte.")));
        return;
    }
    const CompteAuthentifie& d = DernierAuthentifie();
    // Each condition is needed: a real id, the account just accepted, the same database, and
    // something still to set. For a new account the password may be set first:
    // DoitChangerMotDePasse then turns false, but PoserNom still passes because the name is a
    // placeholder. Once both are set, neither call passes without a session.
    const bool titulaire = id > 0 && d.Id == id && d.Base == Connexion().Params().ChaineBase() &&
        (TxUtilisateurs::DoitChangerMotDePasse(id) || (nom && TxUtilisateurs::NomADefinir(TxUtilisateurs::Lire(id).Nom)));
    if (!titulaire)
        throw EZovDroitRefuse(Traduire(QStringLiteral(
            "Sans session ouverte, seul le compte qui vient de se connecter et doit changer son mot de passe peut être modifié.")));
}

} // namespace

// An SQL expression, not a value: it is inserted into a statement and evaluated by the server.
// Only one to nine digits are cast, and 999999999 fits in an INTEGER. Any other content gives NULL
// instead of a conversion error that would undo the whole change.
QString SqlContexteAuteur()
{
    return QStringLiteral("CASE WHEN RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') SIMILAR TO '[0-9]{1,9}' "
                          "THEN CAST(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') AS INTEGER) END");
}

// A connection that never set ZOV_POSTE is journaled under the name SCRIPT.
QString SqlContextePoste()
{
    return QStringLiteral("LEFT(COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_POSTE'), 'SCRIPT'), 60)");
}

QString SqlContexteFonction() { return QStringLiteral("LEFT(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_FONCTION'), 60)"); }

void TxFicheUtilisateur::Vider() { *this = TxFicheUtilisateur(); }

// ---------------------------------------------------------------------------
// Reading

TxFicheUtilisateur TxUtilisateurs::Lire(int32_t id)
{
    // The LEFT JOIN keeps an account that has no group. The server works out both the lock and the
    // must-change flag, so neither depends on the workstation's clock or on how a date is
    // converted.
    TxRequete q(Connexion(), Sql(
        "SELECT U.ID_UTILISATEUR, U.CODE, U.NOM, U.EMAIL, U.EST_ADMIN, U.ACTIF, U.DERNIERE_CNX, U.VERROU_JUSQUA, "
        "IIF(U.VERROU_JUSQUA > LOCALTIMESTAMP, TRUE, FALSE) AS VERROUILLE, U.ECHECS_CNX, U.CREE_LE, U.MDP_CHANGE_LE, "
        "IIF(U.MDP_CHANGE_LE = {MARQUEUR}, TRUE, FALSE) AS A_CHANGER, "
        "U.ID_GROUPE, G.CODE AS G_CODE, G.LIBELLE AS G_LIBELLE, U.VOIT_PRIX_ACHAT, U.REMISE_MAX, U.VERSION_LIGNE "
        "FROM UTILISATEURS U LEFT JOIN GROUPES G ON G.ID_GROUPE = U.ID_GROUPE WHERE U.ID_UTILISATEUR = ?"));
    q.Lier(0, id);
    if (!q.Ouvrir())
        CompteDisparu();
    TxFicheUtilisateur f;
    f.Id = q.Champ(QStringLiteral("ID_UTILISATEUR")).Entier();
    f.Code = Rogner(q.Champ(QStringLiteral("CODE")).Texte());
    f.Nom = Rogner(q.Champ(QStringLiteral("NOM")).Texte());
    f.Email = Rogner(q.Champ(QStringLiteral("EMAIL")).Texte());
    f.EstAdmin = q.Champ(QStringLiteral("EST_ADMIN")).Booleen();
    f.Actif = q.Champ(QStringLiteral("ACTIF")).Booleen();
    f.DerniereConnexion = q.Champ(QStringLiteral("DERNIERE_CNX")).Date();
    f.VerrouJusqua = q.Champ(QStringLiteral("VERROU_JUSQUA")).Date();
    f.Verrouille = q.Champ(QStringLiteral("VERROUILLE")).Booleen();
    f.EchecsConnexion = q.Champ(QStringLiteral("ECHECS_CNX")).Entier();
    f.CreeLe = q.Champ(QStringLiteral("CREE_LE")).Date();
    f.MotDePasseAChanger = q.Champ(QStringLiteral("A_CHANGER")).Booleen();
    // The marker is no real date of change, so the record carries an empty date while the flag is
    // set.
    f.MotDePasseChangeLe = f.MotDePasseAChanger ? DateHeure() : q.Champ(QStringLiteral("MDP_CHANGE_LE")).Date();
    f.IdGroupe = q.Champ(QStringLiteral("ID_GROUPE")).Entier(0);
    if (!q.Champ(QStringLiteral("G_CODE")).EstNull())
        f.GroupeLibelle = Rogner(q.Champ(QStringLiteral("G_CODE")).Texte()) + QStringLiteral(" - ")
            + Rogner(q.Champ(QStringLiteral("G_LIBELLE")).Texte());
    // Three states: -1 when the account has no value of its own and follows its group, 0 for no, 1
    // for yes. PoserOptionsFines takes the same convention back.
    f.VoitPrixAchat = q.Champ(QStringLiteral("VOIT_PRIX_ACHAT")).EstNull() ? -1
                                                                             : (q.Champ(QStringLiteral("VOIT_PRIX_ACHAT")).Booleen() ? 1 : 0);
    // Here too -1 stands for NULL, while 0 is a real maximum of 0 %.
    f.RemiseMax = q.Champ(QStringLiteral("REMISE_MAX")).EstNull() ? -1 : q.Champ(QStringLiteral("REMISE_MAX")).Double();
    // Modifier compares this number with the stored one to detect a change made since this read.
    f.VersionLigne = q.Champ(QStringLiteral("VERSION_LIGNE")).Entier();
    return f;
}

TxFicheUtilisateur TxUtilisateurs::NouvelleFiche()
{
    TxFicheUtilisateur f;
    f.Vider();
    return f;
}

// An empty or overlong code cannot belong to an account, so it is answered without a query.
bool TxUtilisateurs::CodeExiste(const QString& code)
{
    const QString c = Rogner(code);
    if (c.isEmpty() || c.size() > LongueurMaxCode)
        return false;
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM UTILISATEURS WHERE CODE = ?"), {c}, 0) > 0;
}

QVector<TxCodeLibelle> TxUtilisateurs::ListerActifs()
{
    QVector<TxCodeLibelle> r;
    TxRequete q(Connexion(), QStringLiteral("SELECT CODE, NOM FROM UTILISATEURS WHERE ACTIF ORDER BY CODE"));
    for (q.Ouvrir(); !q.Eof(); q.Suivant()) {
        TxCodeLibelle cl;
        cl.Code = Rogner(q.Champ(0).Texte());
        cl.Libelle = Rogner(q.Champ(1).Texte());
        r << cl;
    }
    return r;
}

bool TxUtilisateurs::AucunCompteActif()
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM UTILISATEURS WHERE ACTIF"), {}, 0) == 0;
}

// True while no active account belongs to anyone yet: each one still carries the marker and still
// opens with the empty password. A provisional password given by an administrator carries the
// marker too, but fails the second test. With no active account the answer is also true.
bool TxUtilisateurs::AucunCompteEtabli()
{
    // A password of one's own was set: the account is someone's.
    if (Connexion().ScalaireEntier(Sql("SELECT COUNT(*) FROM UTILISATEURS WHERE ACTIF "
                                       "AND MDP_CHANGE_LE IS DISTINCT FROM {MARQUEUR}"),
                                   {}, 0)
        > 0)
        return false;
    TxRequete q(Connexion(), QStringLiteral("SELECT MDP_CLE, MDP_SEL, MDP_ITERATIONS FROM UTILISATEURS WHERE ACTIF"));
    // Each turn runs a full password check, slow by design. The count above therefore comes first
    // and usually settles the question.
    for (q.Ouvrir(); !q.Eof(); q.Suivant())
        if (!VerifierHachage(QString(), q.Champ(0).Texte(), q.Champ(1).Texte(), q.Champ(2).Entier(0)))
            return false;
    return true;
}

// An id that does not exist counts 0 rows and gives false.
bool TxUtilisateurs::DoitChangerMotDePasse(int32_t id)
{
    return Connexion().ScalaireEntier(
               Sql("SELECT COUNT(*) FROM UTILISATEURS WHERE ID_UTILISATEUR = ? AND MDP_CHANGE_LE = {MARQUEUR}"), {id}, 0)
        > 0;
}

int TxUtilisateurs::NbDroitsPropres(int32_t id)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM DROITS WHERE ID_UTILISATEUR = ?"), {id}, 0);
}

// Returns one company or an empty vector: the active one with the lowest id.
QVector<TxSociete> TxUtilisateurs::SocieteActive()
{
    QVector<TxSociete> r;
    TxRequete q(Connexion(), QStringLiteral("SELECT FIRST 1 ID_SOCIETE, CODE, RAISON_SOCIALE, DEVISE, EXERCICE_DEBUT, "
                                            "EXERCICE_FIN, EXEMPLE FROM SOCIETES WHERE ACTIF ORDER BY ID_SOCIETE"));
    if (q.Ouvrir()) {
        TxSociete s;
        s.Id = q.Champ(QStringLiteral("ID_SOCIETE")).Entier();
        s.Code = Rogner(q.Champ(QStringLiteral("CODE")).Texte());
        s.RaisonSociale = Rogner(q.Champ(QStringLiteral("RAISON_SOCIALE")).Texte());
        s.Devise = Rogner(q.Champ(QStringLiteral("DEVISE")).Texte());
        s.ExerciceDebut = q.Champ(QStringLiteral("EXERCICE_DEBUT")).Date();
        s.ExerciceFin = q.Champ(QStringLiteral("EXERCICE_FIN")).Date();
        s.Exemple = q.Champ(QStringLiteral("EXEMPLE")).Booleen(false);
        r << s;
    }
    return r;
}

int TxUtilisateurs::LongueurMinMdp(bool estAdmin)
{
    if (estAdmin)
        return LongueurMinAdmin;
    bool ok = false;
    // A setting that is missing or is not a number gives 10. A stored value is brought into the
    // range: "7" gives 7, "2" gives 4 and "50" gives 10.
    int n = TxPreferences::Lire(QStringLiteral("SECURITE.MDP_LONGUEUR_MIN"), QString()).toInt(&ok);
    if (!ok)
        n = 10;
    return std::clamp(n, 4, 10);
}

// The minimum depends on the stored role, not on what a caller claims. An id that is not found
// gets the administrators' minimum.
int TxUtilisateurs::LongueurMinMdpCompte(int32_t id)
{
    const bool nonAdmin = Connexion().ScalaireEntier(
                              QStringLiteral("SELECT COUNT(*) FROM UTILISATEURS WHERE ID_UTILISATEUR = ? AND NOT EST_ADMIN"), {id}, 0)
        > 0;
    return nonAdmin ? LongueurMinMdp(false) : LongueurMinAdmin;
}

// ---------------------------------------------------------------------------
// Login

int32_t TxUtilisateurs::CreerAdministrateurInitial()
{
    // The login's own: the first account, or a person's own name and password.
    const TxEcritureSansCompte connexion("CONNEXION");
    // One active account is enough to do nothing, so calling this again on a dossier already in
    // use returns 0.
    if (!AucunCompteActif())
        return 0;
    // The password is empty and marked as to be changed, which is why Creer accepts it despite its
    // length. The name must stay one that NomADefinir recognises, or the person would not be asked
    // for their own.
    return Creer(QStringLiteral("Administrateur"), QStringLiteral("<à définir>"), QString(), QString(), true, true);
}

// Recognises the two placeholder names, whatever their case. ExigerTitulaire relies on it to let
// PoserNom through before a session opens.
bool TxUtilisateurs::NomADefinir(const QString& nom)
{
    const QString n = Rogner(nom);
    return n.compare(QStringLiteral("<à définir>"), Qt::CaseInsensitive) == 0
        || n.compare(QStringLiteral("Administrateur (à définir)"), Qt::CaseInsensitive) == 0;
}

TxUtilisateur TxUtilisateurs::Authentifier(const QString& code, const QString& motDePasse)
{
    // Cleared before anything can fail, so that a refused attempt does not leave the previous
    // person entitled to change a password.
    DernierAuthentifie() = {};
    const QString c = Rogner(code);
    Compte compte;
    if (!LireCompte(c, compte)) {
        // The result is dropped on purpose: only the time spent counts, so that an unknown code
        // does not answer noticeably faster than a known one.
        VerifierHachage(motDePasse, QString::fromLatin1(CleFictive), QString::fromLatin1(CleFictive), IterationsPbkdf2);
        IdentifiantIncorrect();
    }
    // Tested before the password: during a lock the right password is refused as well, and a wrong
    // one adds nothing to the count.
    if (compte.Verrouille)
        Verrouille(compte.VerrouJusqua);

    if (VerifierHachage(motDePasse, compte.Cle, compte.Sel, compte.Iterations)) {
        // Only someone who typed the right password learns that the account is inactive.
        if (!compte.Actif)
            throw EZov(Traduire(QStringLiteral("Ce compte est désactivé. Contactez l'administrateur.")));
        // A form stored at an older count takes the current one now that the
        // password is known: the same password, its date of change kept.
        QString cle, sel;
        int iterations = compte.Iterations;
        // Done before the transaction, so that a retry does not hash again and the row is not held
        // meanwhile. When no renewal is due, cle stays empty, which selects the shorter update
        // below.
        if (HachageARenouveler(compte.Iterations))
            HacherMotDePasse(motDePasse, cle, sel, iterations);
        // Only while the row is still as it was read: not locked meanwhile
        // by other attempts, same password, still active.
        bool pris = false;
        AvecReprise([&] {
            // Time has passed since the row was read, so the update tests it again. The stored
            // salt stands for the password: a change made meanwhile replaces it, and the update
            // then matches no row.
            const QString garde = QStringLiteral("WHERE ID_UTILISATEUR = ? AND ACTIF AND MDP_SEL IS NOT DISTINCT FROM ? "
                                                 "AND (VERROU_JUSQUA IS NULL OR VERROU_JUSQUA <= LOCALTIMESTAMP)");
            pris = (cle.isEmpty()
                        ? ExecuterSansLigneAuto(QStringLiteral("UPDATE UTILISATEURS SET DERNIERE_CNX = LOCALTIMESTAMP, "
                                                               "ECHECS_CNX = 0, VERROU_JUSQUA = NULL ") + garde,
                                                {compte.Id, compte.Sel})
                        : ExecuterSansLigneAuto(QStringLiteral("UPDATE UTILISATEURS SET DERNIERE_CNX = LOCALTIMESTAMP, "
                                                               "ECHECS_CNX = 0, VERROU_JUSQUA = NULL, MDP_CLE = ?, "
                                                               "MDP_SEL = ?, MDP_ITERATIONS = ? ") + garde,
                                                {cle, sel, iterations, compte.Id, compte.Sel}))
                > 0;
        });
        // The password was right for the row as read, but the row has changed since: it is read
        // again to give the matching answer.
        if (!pris)
            RefusSelonEtat(c);
        // Recorded only once the update has gone through, so a refused login never gets here.
        DernierAuthentifie() = {compte.Id, Connexion().Params().ChaineBase()};
        TxUtilisateur u;
        u.Id = compte.Id;
        u.Code = compte.Code;
        u.Nom = compte.Nom;
        u.Email = compte.Email;
        u.EstAdmin = compte.EstAdmin;
        // The value read before the update: the previous login, not this one.
        u.DerniereConnexion = compte.DerniereConnexion;
        return u;
    }

    EgaliserCoutVerification(compte.Iterations);
    // The first account of a new dossier has no password yet (the empty one
    // opens it, then its choice is asked): a typed one is told so. This tells
    // nothing the empty password would not open anyway.
    if (!motDePasse.isEmpty() && compte.Actif && TxUtilisateurs::DoitChangerMotDePasse(compte.Id)
        && VerifierHachage(QString(), compte.Cle, compte.Sel, compte.Iterations))
        throw EZov(Traduire(QStringLiteral("Ce compte n'a pas encore de mot de passe : laissez le champ vide et validez, puis "
                                           "choisissez le vôtre.")));
    // One statement raises the count, so that parallel attempts cannot
    // outrun the lock-out.
    bool compte_ = false, verrou = false;
    // Both flags are assigned on each run, so a retry after a conflict starts clean. The update
    // skips a row under an active lock, which leaves compte_ false.
    AvecReprise([&] {
        SansLigneAuto([&] {
            TxRequete q(Connexion(), QStringLiteral("UPDATE UTILISATEURS SET ECHECS_CNX = ECHECS_CNX + 1 "
                                                    "WHERE ID_UTILISATEUR = ? "
                                                    "AND (VERROU_JUSQUA IS NULL OR VERROU_JUSQUA <= LOCALTIMESTAMP) "
                                                    "RETURNING ECHECS_CNX"));
            q.Lier(0, compte.Id);
            compte_ = q.Executer() > 0;
            // RETURNING gives the count after the increment, so the failure that reaches
            // EchecsAvantVerrou is the one that locks: with a limit of 5, a stored 4 becomes 5 and
            // the lock is set.
            verrou = compte_ && q.Champ(0).Entier() >= EchecsAvantVerrou;
            // The lock and the raised count share one transaction. The count returns to 0, so when
            // the lock runs out the person has the full number of attempts again.
            if (verrou)
                Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET ECHECS_CNX = 0, "
                                                    "VERROU_JUSQUA = DATEADD(%1 MINUTE TO LOCALTIMESTAMP) WHERE ID_UTILISATEUR = ?")
                                         .arg(MinutesVerrou),
                                     {compte.Id});
        });
    });
    // No row was counted: another attempt locked the account in the meantime, or the account is
    // gone.
    if (!compte_)
        RefusSelonEtat(c);
    // Written after the count has been committed, in a transaction of its own: a journal that
    // fails cannot undo the failure just counted.
    JournaliserConnexion(compte.Id, false,
                         verrou ? Format(QStringLiteral("Mot de passe incorrect : compte verrouillé %d minutes"), {MinutesVerrou})
                                : QStringLiteral("Mot de passe incorrect"));
    IdentifiantIncorrect();
}

void TxUtilisateurs::JournaliserConnexion(int32_t id, bool succes, const QString& detail)
{
    const TxEcritureSansCompte connexion("CONNEXION");
    try {
        Connexion().DansTransaction([&] {
            EcrireJournal(id, Session().Poste(), succes ? QStringLiteral("CNX") : QStringLiteral("CNX_ECHEC"), QString(), QVariant(),
                          detail);
        });
    } catch (...) {
        // Journaling never blocks a login.
    }
}

// Unlike JournaliserConnexion, a failure here reaches the caller. The deleted dossier is named in
// LIBELLE_CIBLE, since no row of this database represents it.
void TxUtilisateurs::JournaliserSuppressionDossier(int32_t auteur, const QString& codeDossier)
{
    const QString code = Rogner(codeDossier);
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO JOURNAL_AUDIT (ID_UTILISATEUR, POSTE, ACTION, LIBELLE_CIBLE, DETAIL) "
                                            "VALUES (?, ?, 'SUPPR', ?, ?)"),
                             {auteur > 0 ? QVariant(auteur) : QVariant(), TexteOuNull(Session().Poste().left(60)),
                              QStringLiteral("Dossier ") + code,
                              auteur > 0 ? QStringLiteral("Dossier %1 déplacé dans _Supprimes depuis la fenêtre de connexion").arg(code)
                                         : QStringLiteral("Dossier %1 (sans compte) déplacé dans _Supprimes depuis la fenêtre "
                                                          "de connexion")
                                               .arg(code)});
    });
}

// ---------------------------------------------------------------------------
// Writing

int32_t TxUtilisateurs::Creer(const QString& code, const QString& nom, const QString& email, const QString& motDePasse,
                              bool estAdmin, bool aChanger)
{
    // The checks run from the cheapest to the most costly, and the hash comes only once they have
    // all passed.
    const QString c = Rogner(code);
    const QString n = Rogner(nom);
    if (c.isEmpty())
        throw EZov(Traduire(QStringLiteral("L'identifiant est obligatoire.")));
    if (c.size() > LongueurMaxCode)
        throw EZov(Traduire(QStringLiteral("L'identifiant tient en 20 caractères au plus.")));
    if (ContientControle(c))
        throw EZov(Traduire(QStringLiteral("L'identifiant ne peut pas contenir de caractère de contrôle.")));
    if (n.isEmpty())
        throw EZov(Traduire(QStringLiteral("Le nom est obligatoire.")));
    // A provisional password may be shorter than the minimum, or even empty, because it has to be
    // replaced at the next login. The upper limit still applies to it, hence the second branch
    // with a minimum of 0.
    if (!aChanger)
        ExigerLongueurMdp(motDePasse, LongueurMinMdp(estAdmin));
    else if (motDePasse.size() > LongueurMaxMdp)
        ExigerLongueurMdp(motDePasse, 0);
    if (CodeExiste(c))
        throw EZov(Format(Traduire(QStringLiteral("L'identifiant « %s » est déjà pris dans ce dossier.")), {c}));

    QString cle, sel;
    int iterations = 0;
    HacherMotDePasse(motDePasse, cle, sel, iterations);
    // Bounds the retries below. A generator does not go back when its transaction fails, so each
    // attempt moves past one id, and no more ids are taken than there are accounts. With 3
    // accounts, up to 5 attempts are made.
    const int nbComptes = Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM UTILISATEURS"), {}, 0);
    int32_t id = 0;
    for (int essai = 0;; ++essai) {
        try {
            Connexion().DansTransaction([&] {
                ExigerAdministrateurActif();
                TxRequete q(Connexion(), Sql(aChanger ? "INSERT INTO UTILISATEURS (CODE, NOM, EMAIL, MDP_CLE, MDP_SEL, "
                                                        "MDP_ITERATIONS, MDP_CHANGE_LE, EST_ADMIN, ACTIF) "
                                                        "VALUES (?, ?, ?, ?, ?, ?, {MARQUEUR}, ?, TRUE) RETURNING ID_UTILISATEUR"
                                                      : "INSERT INTO UTILISATEURS (CODE, NOM, EMAIL, MDP_CLE, MDP_SEL, "
                                                        "MDP_ITERATIONS, MDP_CHANGE_LE, EST_ADMIN, ACTIF) "
                                                        "VALUES (?, ?, ?, ?, ?, ?, LOCALTIMESTAMP, ?, TRUE) RETURNING ID_UTILISATEUR"));
                // Both statements take the same seven values in the same order, since the date of
                // change is a literal in one and LOCALTIMESTAMP in the other. A parameter added to
                // one must be added to the other.
                q.LierPositions({c, n, TexteOuNull(email), cle, sel, iterations, estAdmin});
                q.Executer();
                id = q.Eof() ? 0 : q.Champ(0).Entier();
                NoterCreation(QStringLiteral("UTILISATEURS"), QStringLiteral("ID_UTILISATEUR"), id);
            });
            return id;
        } catch (const std::exception& e) {
            // The key generator handed out an id already taken: run again.
            QString contrainte;
            // Only a clash on the primary key is worth another attempt. Any other error, including
            // another unique key, would come back with the same values, so it goes up.
            const bool cleDejaPrise = EstCleUnique(e, &contrainte) && contrainte.compare(QLatin1String("PK_UTILISATEURS"), Qt::CaseInsensitive) == 0;
            if (!cleDejaPrise || essai >= nbComptes + 1)
                throw;
        }
    }
}

namespace {

// Names a group for the journal. One that no longer exists, or has a blank code, appears as its
// number, so the trace is never empty.
QString CodeGroupe(int32_t id)
{
    if (id <= 0)
        return QStringLiteral("aucun");
    const QString code = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT CODE FROM GROUPES WHERE ID_GROUPE = ?"), {id}, {}));
    return code.isEmpty() ? QString::number(id) : code;
}

QString OuiNon(bool v) { return v ? QStringLiteral("oui") : QStringLiteral("non"); }

QString OuVide(const QString& v) { return v.isEmpty() ? QStringLiteral("(vide)") : v; }

// The journal's detail of a change of an account: each field changed, its
// value before and after.
QString ChampsChanges(const TxFicheUtilisateur& avant, const QString& nom, const TxFicheUtilisateur& apres)
{
    // For example, a renamed and deactivated account gives "Nom : A -> B ; Actif : oui -> non". An
    // empty result means that nothing changed, and Modifier then writes no journal row.
    QStringList r;
    const auto noter = [&r](const char* champ, const QString& de, const QString& a) {
        r << QString::fromUtf8(champ) + QStringLiteral(" : ") + de + QStringLiteral(" -> ") + a;
    };
    if (avant.Nom != nom)
        noter("Nom", OuVide(avant.Nom), OuVide(nom));
    const QString email = Rogner(apres.Email);
    if (avant.Email != email)
        noter("E-mail", OuVide(avant.Email), OuVide(email));
    if (avant.EstAdmin != apres.EstAdmin)
        noter("Administrateur", OuiNon(avant.EstAdmin), OuiNon(apres.EstAdmin));
    if (avant.Actif != apres.Actif)
        noter("Actif", OuiNon(avant.Actif), OuiNon(apres.Actif));
    // Any id of 0 or less means no group, so going from 0 to -1 is not reported as a change.
    const int32_t groupe = std::max<int32_t>(0, apres.IdGroupe);
    if (std::max<int32_t>(0, avant.IdGroupe) != groupe)
        noter("Groupe", CodeGroupe(avant.IdGroupe), CodeGroupe(groupe));
    return r.join(QStringLiteral(" ; "));
}

} // namespace

void TxUtilisateurs::Modifier(TxFicheUtilisateur& fiche, const QStringList& clesFonctions)
{
    if (fiche.Id <= 0)
        throw EZov(Traduire(QStringLiteral("Ce compte n'est pas encore créé.")));
    const QString nom = Rogner(fiche.Nom);
    if (nom.isEmpty())
        throw EZov(Traduire(QStringLiteral("Le nom est obligatoire.")));
    Connexion().DansTransaction([&] {
        ExigerAdministrateurActif();
        // Read inside the transaction: the checks below and the journal's "before" values both
        // rest on this copy, not on what the form held when it was opened.
        const TxFicheUtilisateur stocke = Lire(fiche.Id);
        // Gives a clear message before any other check. The update repeats the test in its WHERE
        // clause, since another workstation can still commit between this read and that write.
        if (stocke.VersionLigne != fiche.VersionLigne)
            throw EZovConflitMaj(Traduire(QStringLiteral(
                "Ce compte a été modifié depuis son ouverture - par un autre poste, ou par sa propre connexion. "
                "Rechargez-le avant d'enregistrer.")));
        // An empty code means that the caller does not supply it; any other must equal the stored
        // one.
        const QString code = Rogner(fiche.Code);
        if (!code.isEmpty() && code != stocke.Code)
            throw EZov(Traduire(QStringLiteral("L'identifiant ne change pas après la création : il signe le journal et les documents.")));
        // Applies to the signed-in person's own record: losing the rights in use would cut them
        // off in the middle of their work.
        if (Session().EstOuverte() && Session().Utilisateur().Id == fiche.Id) {
            if (stocke.Actif && !fiche.Actif)
                throw EZov(Traduire(QStringLiteral(
                    "Vous ne pouvez pas désactiver votre propre compte : un autre administrateur doit le faire.")));
            if (stocke.EstAdmin && !fiche.EstAdmin)
                throw EZov(Traduire(QStringLiteral(
                    "Vous ne pouvez pas vous retirer l'administration : un autre administrateur doit le faire.")));
        }
        // True only when this save would take an active administrator away, by role or by
        // activity. Other saves need not lock the other administrators.
        if (stocke.EstAdmin && stocke.Actif && !(fiche.EstAdmin && fiche.Actif)) {
            // The lock makes two workstations that each demote a different administrator meet on
            // the same rows. Without it, each could still see the other's administrator in place,
            // and the dossier could end up with none.
            TxRequete autres(Connexion(), QStringLiteral("SELECT ID_UTILISATEUR FROM UTILISATEURS "
                                                         "WHERE EST_ADMIN AND ACTIF AND ID_UTILISATEUR <> ? WITH LOCK"));
            autres.Lier(0, fiche.Id);
            if (!autres.Ouvrir())
                throw EZov(Traduire(QStringLiteral(
                    "C'est le dernier administrateur actif de ce dossier : il ne peut être ni désactivé ni privé de "
                    "l'administration. Nommez d'abord un autre administrateur.")));
            // WITH LOCK locks a row when it is fetched, so the loop has to read to the end
            // although its body is empty.
            while (autres.Suivant()) {
            }
        }
        if (ExecuterSansLigneAuto(QStringLiteral("UPDATE UTILISATEURS SET NOM = ?, EMAIL = ?, EST_ADMIN = ?, ACTIF = ?, ID_GROUPE = ? "
                                                 "WHERE ID_UTILISATEUR = ? AND VERSION_LIGNE = ?"),
                                  {nom, TexteOuNull(fiche.Email), fiche.EstAdmin, fiche.Actif,
                                   fiche.IdGroupe > 0 ? QVariant(fiche.IdGroupe) : QVariant(), fiche.Id, fiche.VersionLigne})
            == 0)
            throw EZovConflitMaj(Traduire(QStringLiteral(
                "Ce compte a été modifié par un autre poste depuis son ouverture. Rechargez-le avant d'enregistrer.")));
        const QString changes = ChampsChanges(stocke, nom, fiche);
        if (!changes.isEmpty())
            JournaliserModifCompte(fiche.Id, changes, 0);
        // Only a hash is stored, so the length of the present password cannot be checked against
        // the administrators' minimum. When users are allowed a shorter one, the new administrator
        // must choose again at the next login.
        if (!stocke.EstAdmin && fiche.EstAdmin && LongueurMinMdp(false) < LongueurMinAdmin) {
            ExecuterSansLigneAuto(Sql("UPDATE UTILISATEURS SET MDP_CHANGE_LE = {MARQUEUR} WHERE ID_UTILISATEUR = ?"), {fiche.Id});
            JournaliserModifCompte(fiche.Id, QStringLiteral("Devenu administrateur : mot de passe a changer a la prochaine connexion"), 0);
        }
        // An administrator's rights are not stored line by line, so one who is demoted without a
        // group or rows of their own would have no right left. This must follow the update:
        // PoserDroitsParDefaut reads EST_ADMIN again and does nothing for an administrator.
        if (stocke.EstAdmin && !fiche.EstAdmin && !clesFonctions.isEmpty() && fiche.IdGroupe <= 0 && NbDroitsPropres(fiche.Id) == 0)
            PoserDroitsParDefaut(fiche.Id, clesFonctions);
    });
    // Brings back the new VersionLigne, without which a second save from the same form would be
    // refused as a conflict. If the transaction fails this line is not reached, and the caller
    // keeps what was typed.
    fiche = Lire(fiche.Id);
}

void TxUtilisateurs::PoserNom(int32_t id, const QString& nom)
{
    // The login's own: the first account, or a person's own name and password.
    const TxEcritureSansCompte connexion("CONNEXION");
    ExigerTitulaire(id, true);
    const QString n = Rogner(nom);
    if (n.isEmpty())
        throw EZov(Traduire(QStringLiteral("Le nom est obligatoire.")));
    Connexion().DansTransaction([&] {
        if (ExecuterSansLigneAuto(QStringLiteral("UPDATE UTILISATEURS SET NOM = ? WHERE ID_UTILISATEUR = ?"), {n, id}) == 0)
            CompteDisparu();
        // The author is passed explicitly as the account itself, because no session need be open
        // at this point. It comes after the update, so the label of the journal row carries the
        // new name.
        JournaliserModifCompte(id, QStringLiteral("Nom : ") + n, id);
    });
}

void TxUtilisateurs::ChangerMotDePasse(int32_t id, const QString& motDePasse)
{
    // The login's own: the first account, or a person's own name and password.
    const TxEcritureSansCompte connexion("CONNEXION");
    ExigerTitulaire(id, false);
    // The minimum follows the stored role, so an administrator cannot take a user's shorter
    // password.
    ExigerLongueurMdp(motDePasse, LongueurMinMdpCompte(id));
    QString cle, sel;
    int iterations = 0;
    HacherMotDePasse(motDePasse, cle, sel, iterations);
    Connexion().DansTransaction([&] {
        // The real date replaces the marker and so ends the obligation to change. Without a
        // session, a second call is then refused by ExigerTitulaire. The count of failures and any
        // lock are cleared along with it.
        if (ExecuterSansLigneAuto(QStringLiteral("UPDATE UTILISATEURS SET MDP_CLE = ?, MDP_SEL = ?, MDP_ITERATIONS = ?, "
                                                "MDP_CHANGE_LE = LOCALTIMESTAMP, ECHECS_CNX = 0, VERROU_JUSQUA = NULL "
                                                "WHERE ID_UTILISATEUR = ?"),
                                 {cle, sel, iterations, id})
            == 0)
            CompteDisparu();
        JournaliserModifCompte(id, QStringLiteral("Mot de passe change par son titulaire"), id);
    });
}

void TxUtilisateurs::ReinitialiserMotDePasse(int32_t id, const QString& motDePasse, bool aChanger)
{
    // Unlike in Creer, the minimum applies here even to a password that must be changed at the
    // next login.
    ExigerLongueurMdp(motDePasse, LongueurMinMdpCompte(id));
    QString cle, sel;
    int iterations = 0;
    HacherMotDePasse(motDePasse, cle, sel, iterations);
    Connexion().DansTransaction([&] {
        ExigerAdministrateurActif();
        // The two statements differ only in MDP_CHANGE_LE, the marker or the present time, and
        // take the same four values in the same order.
        if (ExecuterSansLigneAuto(Sql(aChanger ? "UPDATE UTILISATEURS SET MDP_CLE = ?, MDP_SEL = ?, MDP_ITERATIONS = ?, "
                                                "MDP_CHANGE_LE = {MARQUEUR}, ECHECS_CNX = 0, VERROU_JUSQUA = NULL "
                                                "WHERE ID_UTILISATEUR = ?"
                                              : "UPDATE UTILISATEURS SET MDP_CLE = ?, MDP_SEL = ?, MDP_ITERATIONS = ?, "
                                                "MDP_CHANGE_LE = LOCALTIMESTAMP, ECHECS_CNX = 0, VERROU_JUSQUA = NULL "
                                                "WHERE ID_UTILISATEUR = ?"),
                                 {cle, sel, iterations, id})
            == 0)
            CompteDisparu();
        JournaliserModifCompte(id, aChanger ? QStringLiteral("Mot de passe reinitialise : a changer a la prochaine connexion")
                                            : QStringLiteral("Mot de passe reinitialise"),
                               0);
    });
}

void TxUtilisateurs::Deverrouiller(int32_t id)
{
    Connexion().DansTransaction([&] {
        ExigerAdministrateurActif();
        // The password is left alone. Clearing the count as well gives an account with a few
        // failures, but no lock yet, its full number of attempts again.
        if (ExecuterSansLigneAuto(QStringLiteral("UPDATE UTILISATEURS SET ECHECS_CNX = 0, VERROU_JUSQUA = NULL WHERE ID_UTILISATEUR = ?"),
                                 {id})
            == 0)
            CompteDisparu();
        JournaliserModifCompte(id, QStringLiteral("Compte deverrouille"), 0);
    });
}

void TxUtilisateurs::ReglerLongueurMinMdp(int longueur)
{
    // The same range to which LongueurMinMdp brings a stored value: a setting accepted here is
    // read back unchanged.
    if (longueur < 4 || longueur > 10)
        throw EZov(Format(Traduire(QStringLiteral("La longueur minimale du mot de passe des utilisateurs se règle de %d à %d caractères.")),
                          {4, 10}));
    Connexion().DansTransaction([&] {
        ExigerAdministrateurActif();
        const int actuelle = LongueurMinMdp(false);
        // Leaves the lambda only: the transaction ends normally, with neither a write nor a
        // journal row for a setting that stays the same.
        if (longueur == actuelle)
            return;
        // LongueurMinMdp already answers 10 when the setting is missing, so this value is
        // expressed by removing it.
        if (longueur == 10)
            TxPreferences::Supprimer(QStringLiteral("SECURITE.MDP_LONGUEUR_MIN"));
        else
            TxPreferences::Ecrire(QStringLiteral("SECURITE.MDP_LONGUEUR_MIN"), QString::number(longueur));
        // RDB$DATABASE holds exactly one row, so this SELECT inserts one line while letting the
        // server evaluate the context expressions. Only those fixed expressions are pasted into
        // the text; the detail is bound as a parameter.
        Connexion().Executer(
            QStringLiteral("INSERT INTO JOURNAL_AUDIT (ID_UTILISATEUR, POSTE, CLE_FONCTION, ACTION, TABLE_CIBLE, LIBELLE_CIBLE, DETAIL) "
                           "SELECT %1, %2, %3, 'MODIF', 'PARAMETRES', 'SECURITE.MDP_LONGUEUR_MIN', CAST(? AS BLOB SUB_TYPE TEXT) "
                           "FROM RDB$DATABASE")
                .arg(SqlContexteAuteur(), SqlContextePoste(), SqlContexteFonction()),
            {Format(QStringLiteral("Longueur minimale du mot de passe des utilisateurs : %d -> %d"), {actuelle, longueur})});
    });
}

// ---------------------------------------------------------------------------
// Current password

bool TxUtilisateurs::VerifierMotDePasse(int32_t id, const QString& motDePasse)
{
    TxRequete q(Connexion(), QStringLiteral("SELECT MDP_CLE, MDP_SEL, MDP_ITERATIONS FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"));
    q.Lier(0, id);
    if (!q.Ouvrir()) {
        // As in the login, a missing account costs a full check before the answer false.
        VerifierHachage(motDePasse, QString::fromLatin1(CleFictive), QString::fromLatin1(CleFictive), IterationsPbkdf2);
        return false;
    }
    return VerifierHachage(motDePasse, q.Champ(0).Texte(), q.Champ(1).Texte(), q.Champ(2).Entier(0));
}

int TxUtilisateurs::EssaisRestants()
{
    if (!Session().EstOuverte())
        return 0;
    const EtatMotDePasseActuel& e = EtatActuel();
    // A count left by an earlier session is taken as 0 without being erased, as this method only
    // reads. With no session open it answers 0 attempts.
    const int echecs = e.CleSession == CleSessionCourante() ? e.Echecs : 0;
    return std::max(0, EssaisMotDePasseActuel - echecs);
}

bool TxUtilisateurs::VerifierMotDePasseActuel(const QString& motDePasse)
{
    if (!Session().EstOuverte())
        throw EZov(Traduire(QStringLiteral("Aucune session ouverte.")));
    EtatMotDePasseActuel& e = EtatActuel();
    const QString cle = CleSessionCourante();
    // The first check in a new session takes over the shared state and drops the failures of the
    // previous one.
    if (e.CleSession != cle) {
        e.CleSession = cle;
        e.Echecs = 0;
    }
    // Tested before the password: once the limit is reached, even the right one is refused until a
    // new login. With a limit of 3, the third miss returns false and the fourth call raises.
    if (e.Echecs > EssaisMotDePasseActuel - 1)
        throw EZovDroitRefuse(Format(
            Traduire(QStringLiteral("%d essais manqués depuis votre connexion : reconnectez-vous pour changer votre mot de passe.")),
            {EssaisMotDePasseActuel}));
    if (VerifierMotDePasse(Session().Utilisateur().Id, motDePasse)) {
        e.Echecs = 0;
        return true;
    }
    ++e.Echecs;
    // Reached once per series, on the miss that uses up the last attempt, because later calls
    // raise before this point. The journal therefore gets one row and not one for each new try.
    if (e.Echecs > EssaisMotDePasseActuel - 1)
        JournaliserConnexion(Session().Utilisateur().Id, false,
                             Format(QStringLiteral("Mot de passe actuel refuse %d fois par \"Modifier mon mot de passe\", "
                                                   "session ouverte : plus d essai avant la reconnexion"),
                                    {EssaisMotDePasseActuel}));
    return false;
}

// ---------------------------------------------------------------------------
// Shared check and journal

void TxUtilisateurs::ExigerAdministrateurActif()
{
    // Without a session there is no account to check. The creation of the first administrator,
    // which happens before any login, passes here.
    if (!Session().EstOuverte())
        return;
    // Called inside the caller's transaction, so that the row lock taken here lasts until the
    // caller's change is committed. Called outside one, it would be released as soon as this
    // method returns.
    Connexion().DansTransaction([&] {
        ExigerAdministrateurEnVigueur();
        // Held until the change commits: the account cannot be demoted meanwhile.
        TxRequete q(Connexion(), QStringLiteral("SELECT ID_UTILISATEUR FROM UTILISATEURS WHERE ID_UTILISATEUR = ? WITH LOCK"));
        q.Lier(0, Session().Utilisateur().Id);
        // Firebird takes the lock as the row is fetched, so opening the query without reading it
        // through would not be enough.
        for (q.Ouvrir(); !q.Eof(); q.Suivant()) {
        }
    });
}

void TxUtilisateurs::JournaliserModifCompte(int32_t id, const QString& detail, int32_t auteur)
{
    // With an author of 0 or less, author and workstation come from the connection's context
    // variables. A positive author is for callers that act for the holder, possibly before a
    // session sets those variables.
    const bool contexte = auteur <= 0;
    // Selecting from UTILISATEURS copies the account's code and name as they stand now, so the
    // journal stays readable after a later rename. For an id that does not exist, it inserts
    // nothing and raises no error. The casts are needed because Firebird cannot deduce the type of
    // a bare parameter in a select list.
    Connexion().Executer(
        QStringLiteral("INSERT INTO JOURNAL_AUDIT (ID_UTILISATEUR, POSTE, CLE_FONCTION, ACTION, TABLE_CIBLE, ID_CIBLE, "
                       "LIBELLE_CIBLE, DETAIL) "
                       "SELECT %1, %2, %3, 'MODIF', 'UTILISATEURS', U.ID_UTILISATEUR, "
                       "LEFT(TRIM(TRIM(U.CODE) || ' ' || COALESCE(U.NOM, '')), 120), CAST(? AS BLOB SUB_TYPE TEXT) "
                       "FROM UTILISATEURS U WHERE U.ID_UTILISATEUR = ?")
            .arg(contexte ? SqlContexteAuteur() : QStringLiteral("CAST(? AS INTEGER)"),
                 contexte ? SqlContextePoste() : QStringLiteral("CAST(? AS VARCHAR(60))"), SqlContexteFonction()),
        contexte ? QVariantList{detail, id} : QVariantList{auteur, Session().Poste().left(60), detail, id});
}

// ---------------------------------------------------------------------------
// Stored rights and fine options

TxDictionnaireDroits TxUtilisateurs::LireDroits(int32_t id)
{
    TxDictionnaireDroits d;
    // A NULL group reads as 0, and the account then has its own rows only. The order of the two
    // reads matters: reversed, the group would replace the account's own settings.
    const int groupe = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_GROUPE FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {id}, 0);
    if (groupe > 0)
        LireLignesDroits(pdGroupe, groupe, d);
    // An own row replaces the group's row of its key as a whole.
    LireLignesDroits(pdCompte, id, d);
    return d;
}

namespace {

// The account's administrator flag; raises when the account is gone.
bool EstAdminOuDisparu(int32_t id)
{
    TxRequete q(Connexion(), QStringLiteral("SELECT EST_ADMIN FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"));
    q.Lier(0, id);
    if (!q.Ouvrir())
        CompteDisparu();
    return q.Champ(0).Booleen();
}

} // namespace

void TxUtilisateurs::EnregistrerDroits(int32_t id, const QVector<TxDroitFonction>& droits)
{
    // The whole list is examined before the transaction, so one forbidden key rejects the save and
    // no row is touched.
    for (const TxDroitFonction& d : droits)
        if (EstCleAdministration(d.Cle))
            throw EZov(Traduire(QStringLiteral("L'Administration reste aux administrateurs : elle ne s'associe pas.")));
    Connexion().DansTransaction([&] {
        ExigerAdministrateurActif();
        if (EstAdminOuDisparu(id))
            throw EZov(Traduire(QStringLiteral("Un administrateur a accès à tout : ses droits ne se règlent pas.")));
        // The account's rows are replaced by the list given. When none is left, the account has
        // nothing of its own and follows its group, which the journal then says.
        const int n = RemplacerLignesDroits(pdCompte, id, droits);
        JournaliserModifCompte(id, n > 0 ? Denombrer(n, QStringLiteral("Droits : %d fonction"), QStringLiteral("Droits : %d fonctions"))
                                         : QStringLiteral("Droits : aucune ligne propre, suit son groupe"),
                               0);
    });
}

int TxUtilisateurs::PoserDroitsParDefaut(int32_t id, const QStringList& cles)
{
    // Nor the heading titled « Administration » (PARAM): its screens set the
    // dossier's rates, counters, means of payment and identity.
    for (const QString& k : cles)
        if (EstCleAdministration(k) || EgauxSansCasse(Rogner(k), QStringLiteral("PARAM")))
            throw EZov(Traduire(QStringLiteral("Les droits par défaut n'ouvrent pas l'Administration.")));
    int n = 0;
    Connexion().DansTransaction([&] {
        ExigerAdministrateurActif();
        // An administrator needs no rows: the lambda ends here, n stays 0 and the caller sees that
        // nothing was set.
        if (EstAdminOuDisparu(id))
            return;
        QStringList faites;
        // MATCHING makes a second run overwrite the row of the same account and key instead of
        // adding another. Every right is granted except PEUT_TOUT.
        TxRequete q(Connexion(), QStringLiteral("UPDATE OR INSERT INTO DROITS (ID_UTILISATEUR, CLE_FONCTION, PEUT_VOIR, PEUT_CREER, "
                                                "PEUT_MODIFIER, PEUT_SUPPRIMER, PEUT_VALIDER, PEUT_TOUT, PEUT_EXPORTER, PEUT_IMPRIMER) "
                                                "VALUES (?, ?, TRUE, TRUE, TRUE, TRUE, TRUE, FALSE, TRUE, TRUE) "
                                                "MATCHING (ID_UTILISATEUR, CLE_FONCTION)"));
        for (const QString& cle : cles) {
            const QString k = CleDroitNormalisee(Rogner(cle));
            // Compared after normalisation, so a key given twice, or in two spellings with one
            // normal form, is written and counted once.
            if (k.isEmpty() || faites.contains(k))
                continue;
            q.LierPositions({id, k});
            q.Executer();
            faites << k;
        }
        n = int(faites.size());
    });
    return n;
}

void TxUtilisateurs::PoserGroupe(int32_t id, int32_t idGroupe)
{
    Connexion().DansTransaction([&] {
        ExigerAdministrateurActif();
        QString detail;
        // An id of 0 or less takes the account out of its group. NULL is stored rather than 0,
        // since the joins on GROUPES look for a real id.
        if (idGroupe <= 0) {
            if (ExecuterSansLigneAuto(QStringLiteral("UPDATE UTILISATEURS SET ID_GROUPE = NULL WHERE ID_UTILISATEUR = ?"), {id}) == 0)
                CompteDisparu();
            detail = QStringLiteral("Groupe : aucun");
        } else {
            // Read first for two reasons: a deleted group gets its own message rather than a
            // database error, and the journal needs its code.
            TxRequete g(Connexion(), QStringLiteral("SELECT CODE FROM GROUPES WHERE ID_GROUPE = ?"));
            g.Lier(0, idGroupe);
            if (!g.Ouvrir())
                throw EZov(Traduire(QStringLiteral("Ce groupe n'existe plus.")));
            const QString code = Rogner(g.Champ(0).Texte());
            if (ExecuterSansLigneAuto(QStringLiteral("UPDATE UTILISATEURS SET ID_GROUPE = ? WHERE ID_UTILISATEUR = ?"), {idGroupe, id}) == 0)
                CompteDisparu();
            detail = QStringLiteral("Groupe : ") + code;
        }
        JournaliserModifCompte(id, detail, 0);
    });
}

TxOptionsFines TxUtilisateurs::LireOptionsFines(int32_t id)
{
    TxOptionsFines o;
    o.VoitPrixAchat = true;
    o.RemiseMax = -1;
    // The account's own value wins, then its group's. Seeing purchase prices falls back on TRUE,
    // but the discount has no default: with an own value of NULL and 15 in the group the result is
    // 15, and with NULL in both it is -1.
    TxRequete q(Connexion(), QStringLiteral("SELECT COALESCE(U.VOIT_PRIX_ACHAT, G.VOIT_PRIX_ACHAT, TRUE), "
                                            "COALESCE(U.REMISE_MAX, G.REMISE_MAX) "
                                            "FROM UTILISATEURS U LEFT JOIN GROUPES G ON G.ID_GROUPE = U.ID_GROUPE "
                                            "WHERE U.ID_UTILISATEUR = ?"));
    q.Lier(0, id);
    if (q.Ouvrir()) {
        o.VoitPrixAchat = q.Champ(0).Booleen(true);
        o.RemiseMax = q.Champ(1).EstNull() ? -1 : q.Champ(1).Double();
    }
    return o;
}

void TxUtilisateurs::PoserOptionsFines(int32_t id, int voitPrixAchat, double remiseMax)
{
    // Written as a negation so that a value that is not a number, for which every comparison is
    // false, also counts as "like the group". Zero does not: it sets an own maximum of 0 %.
    const bool commeGroupe = !(remiseMax >= 0);
    // Negative stores NULL, so the group's choice applies; 0 stores FALSE and a positive number
    // TRUE.
    const QVariant voit = voitPrixAchat < 0 ? QVariant() : QVariant(voitPrixAchat > 0);
    Connexion().DansTransaction([&] {
        ExigerAdministrateurActif();
        if (ExecuterSansLigneAuto(QStringLiteral("UPDATE UTILISATEURS SET VOIT_PRIX_ACHAT = ?, REMISE_MAX = ? WHERE ID_UTILISATEUR = ?"),
                                 {voit, commeGroupe ? QVariant() : QVariant(QString::number(remiseMax, 'f', 2)), id})
            == 0)
            CompteDisparu();
        QString detail = QStringLiteral("Prix d'achat ")
            + (voitPrixAchat < 0 ? QStringLiteral("comme le groupe")
                                 : voitPrixAchat > 0 ? QStringLiteral("visibles") : QStringLiteral("caches"));
        detail += commeGroupe ? QStringLiteral(" ; remise max : comme le groupe")
                              : QStringLiteral(" ; remise max ") + RemiseLisible(remiseMax) + QStringLiteral(" %");
        JournaliserModifCompte(id, detail, 0);
    });
}

// ---------------------------------------------------------------------------
// Support unlock

TxDemandeDeblocage TxUtilisateurs::DemandeDeblocage(const QString& code) { return LireDemande(code, false, nullptr); }

// Checks an answer without writing anything, so a screen can show its last day of validity before
// a password is asked for.
QDate TxUtilisateurs::VerifierDeblocage(const QString& code, const QString& reponse, const QVector<TxClePublique>& cles)
{
    return ControlerReponse(DemandeDeblocage(code), reponse, cles);
}

void TxUtilisateurs::Debloquer(const QString& code, const QString& reponse, const QString& motDePasse,
                               const QVector<TxClePublique>& cles)
{
    // The request is made only for an administrator, so the administrators' minimum applies
    // without reading the account.
    ExigerLongueurMdp(motDePasse, LongueurMinAdmin);
    // A first check, whose date is not kept: a wrong answer is refused before the slow hash and
    // before any lock. The check that counts is the one inside the transaction.
    VerifierDeblocage(code, reponse, cles);
    QString cle, sel;
    int iterations = 0;
    HacherMotDePasse(motDePasse, cle, sel, iterations);
    const TxEcritureSansCompte connexion("DEBLOCAGE");
    Connexion().DansTransaction([&] {
        // Again under a row lock: a password changed or an account demoted
        // in between voids the answer.
        int32_t id = 0;
        const TxDemandeDeblocage d = LireDemande(code, true, &id);
        // Rebuilt from the locked row and compared again, so nothing can change between this check
        // and the update that follows.
        const QDate expiration = ControlerReponse(d, reponse, cles);
        // Replacing MDP_SEL also changes the request code that LireDemande computes, so the answer
        // just used does not fit the next request.
        if (ExecuterSansLigneAuto(QStringLiteral("UPDATE UTILISATEURS SET MDP_CLE = ?, MDP_SEL = ?, MDP_ITERATIONS = ?, "
                                                "MDP_CHANGE_LE = LOCALTIMESTAMP, ECHECS_CNX = 0, VERROU_JUSQUA = NULL "
                                                "WHERE ID_UTILISATEUR = ?"),
                                 {cle, sel, iterations, id})
            == 0)
            CompteDisparu();
        // The author and the target are the same account, because the unlock takes place without a
        // session. The code in the detail is the one computed before the update, the one the
        // answer was made for.
        EcrireJournal(id, Session().Poste(), QStringLiteral("MDP_DEBLOCAGE"), QStringLiteral("UTILISATEURS"), QVariant(qint64(id)),
                      Format(QStringLiteral("Mot de passe redonne par un code de deblocage du support (demande %s, code valable "
                                            "jusqu'au %s)"),
                             {GrouperCode(d.Code), expiration.toString(QStringLiteral("yyyy-MM-dd"))}));
    });
}

QStringList TxUtilisateurs::DeblocagesRecents(DateHeure depuis)
{
    QStringList r;
    // Read through the action's index whatever the statistics: unlocks are
    // few, the days of the journal are not.
    TxRequete q(Connexion(), QStringLiteral("SELECT J.HORODATAGE, U.CODE, U.NOM, J.POSTE FROM JOURNAL_AUDIT J "
                                            "LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = J.ID_CIBLE "
                                            "WHERE J.ACTION = 'MDP_DEBLOCAGE' "
                                            "AND J.HORODATAGE + 0 > MAXVALUE(CAST(? AS TIMESTAMP), DATEADD(-90 DAY TO LOCALTIMESTAMP)) "
                                            "ORDER BY J.HORODATAGE, J.ID_JOURNAL"));
    q.Lier(0, QVariant::fromValue(depuis));
    for (q.Ouvrir(); !q.Eof(); q.Suivant()) {
        const QDateTime quand = q.Champ(0).Date().VersDateHeure();
        QString poste = Rogner(q.Champ(3).Texte());
        if (poste.isEmpty())
            poste = QStringLiteral("?");
        r << Format(Traduire(QStringLiteral("le %s à %s, compte %s (%s), depuis le poste %s")),
                    {quand.toString(QStringLiteral("dd/MM/yyyy")), quand.toString(QStringLiteral("HH:mm")),
                     Rogner(q.Champ(1).Texte()), Rogner(q.Champ(2).Texte()), poste});
    }
    return r;
}

} // namespace zov
