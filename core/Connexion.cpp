/*
 * Opens, shares and closes database connections and runs statements on them. A TxRequete is
 * prepared only when first needed, on the connection's own transaction or on one lent to it, and
 * Garder sorts engine errors into lost server or damaged file before they go on. DansTransaction
 * wraps saves: nested calls join the outer one through FNiveauTx, and only the outermost commits
 * or rolls back. Writes raise FEcrit, which can make that outermost call store a key in the same
 * transaction, so the key is in the database exactly when the save is. Ouvrir comes before any
 * statement.
 */
#include "core/Connexion.h"
#include "core/ConnexionInterne.h"
#include "core/DossierAbime.h"
#include "core/DroitsEnVigueur.h"
#include "core/EnregistrementIncertain.h"
#include "core/Format.h"
#include "core/Journal.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/Reconnexion.h"
#include "core/TacheFond.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace zov {

namespace {

// Held in a function so that it exists at first use, whatever the order of static initialisation.
// After Liberer the pointer is empty and Instance builds a new connection.
std::unique_ptr<TxConnexion>& Singleton()
{
    static std::unique_ptr<TxConnexion> s;
    return s;
}

std::function<void()>& CrochetFermeture()
{
    static std::function<void()> c;
    return c;
}

// Kept outside the connection, so a limit set before Ouvrir still reaches the attachment made
// later.
std::atomic<int> gBorneReponse{0};

// Runs f; a lost server marks the connection, a damaged file its dossier,
// before the error goes on.
template <class F>
decltype(auto) Garder(TxConnexion& c, F&& f)
{
    try {
        return f();
    } catch (const fb::EBase& e) {
        if (e.Genre() == fb::ekServerGone)
            TxReconnexion::Signaler(c);
        else
            TxDossierAbime::Noter(c.Params().Chemin, e);
        // The database's rule refused the write: said as the program says it.
        LeverRefusEcriture(e, c.EcritureEnCours());
        // Reached when LeverRefusEcriture raised nothing of its own: the original error goes on
        // with its type, which callers catch by genre.
        throw;
    }
}

// The right the thread names goes with the transaction, where the
// database's rule reads it at the first write (db/3700); the verdict of a
// write already made in a transaction joined here is read again.
void NommerEcriture(TxConnexion& c, const QString& ecriture)
{
    auto q = c.RequeteGardee(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_ECRITURE', CAST(? AS VARCHAR(255))), "
                                            "RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_ECRITURE_VUE', NULL) FROM RDB$DATABASE"));
    // An empty name is bound as NULL, which removes the variable. Ouvrir fetches the row, and it
    // is that fetch which makes the engine evaluate both functions.
    q->Lier(0, ecriture.isEmpty() ? QVariant() : QVariant(ecriture));
    q->Ouvrir();
    q->Fermer();
}

} // namespace

namespace connexion_interne {

bool EstSingleton(const TxConnexion& c) { return Singleton().get() == &c; }

ReponseArchive& ArchiveMemorisee()
{
    static ReponseArchive r;
    return r;
}

void EffacerMotDePasse(QString& motDePasse)
{
    // Only an unshared string is overwritten: on a shared one data() would first make a private
    // copy, and the zeros would go there while the other holders keep the text. explicit_bzero is
    // used because a plain memset before the release could be optimised away.
    if (motDePasse.isDetached() && !motDePasse.isEmpty())
        explicit_bzero(motDePasse.data(), size_t(motDePasse.size()) * sizeof(QChar));
    motDePasse.clear();
}

QString CheminProgramme()
{
    // Qt knows the program's path only once the application object exists; before that, Linux's
    // own link to the running executable is resolved.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace connexion_interne

QString NormaliserServeur(const QString& serveur)
{
    const QString s = Rogner(serveur);
    // One spelling for this machine lets VersParametresAttachement recognise it by a plain
    // comparison. Other forms, such as ::1, stay as typed and count as a remote server.
    if (s.isEmpty() || s.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("127.0.0.1");
    return s;
}

fb::ParametresAttachement VersParametresAttachement(const TxParamsConnexion& p)
{
    fb::ParametresAttachement a;
    const QString serveur = NormaliserServeur(p.Serveur);
    const bool local = serveur == QLatin1String("127.0.0.1");
    a.Bibliotheque = Rogner(p.ClientLib);
    a.NomProcessus = connexion_interne::CheminProgramme();
    a.IdProcessus = getpid();
    // A blank account chooses the in-process engine. This branch returns early, so neither user
    // nor password is filled in, and the base is the bare path without a server.
    if (Rogner(p.Utilisateur).isEmpty()) {
        // No account: this machine's database file is opened in-process.
        if (!local)
            throw EZov(Format(Traduire("Le serveur %s demande un compte Firebird : renseignez l'utilisateur et son mot de passe dans la configuration."),
                              {serveur}));
        a.Embarque = true;
        a.Base = p.Chemin;
        return a;
    }
    a.Utilisateur = p.Utilisateur;
    a.MotDePasse = p.MotDePasse;
    // Server srv, port 3050 and path /d/a.fdb give srv/3050:/d/a.fdb; with port 0 the client's
    // default port applies and the text is srv:/d/a.fdb.
    a.Base = p.Port > 0 ? QStringLiteral("%1/%2:%3").arg(serveur, QString::number(p.Port), p.Chemin)
                        : QStringLiteral("%1:%2").arg(serveur, p.Chemin);
    return a;
}

// ---------------------------------------------------------------------------

TxConnexion::TxConnexion() = default;

TxConnexion::~TxConnexion()
{
    connexion_interne::OublierPerte(*this);
    try {
        // The transaction goes before the attachment it was built on. Errors stop here, since an
        // exception leaving a destructor would end the program.
        FTra.reset();
        if (FAtt)
            FAtt->Detacher();
    } catch (...) {
    }
}

TxConnexion& TxConnexion::Instance()
{
    auto& s = Singleton();
    if (!s)
        s = std::make_unique<TxConnexion>();
    return *s;
}

void TxConnexion::Liberer()
{
    Singleton().reset();
    connexion_interne::ArchiveMemorisee() = {};
}

namespace {

// The session asks whether the open database is an archive through its hook,
// so that it does not depend on this unit.
const bool CrochetArchiveInstalle = [] {
    // Set by the initialiser of a constant, so no caller has to register the hook.
    SurArchiveOuverte() = [] { return TxConnexion::EstArchiveOuverte(); };
    return true;
}();

} // namespace

void TxConnexion::DefinirCrochetFermeture(std::function<void()> crochet) { CrochetFermeture() = std::move(crochet); }

TxConnexion& Connexion()
{
    ZOV_EXIGER_HORS_TACHE("Connexion()");
    return TxConnexion::Instance();
}

bool ArreterClientBase()
{
    TxReconnexion::Arreter();
    return fb::Arreter();
}

void TerminerSansClient(int code)
{
    // _Exit runs neither static destructors nor atexit handlers, so the shared connection is not
    // detached. It need not write out the C streams either, hence the flush first.
    std::fflush(nullptr);
    std::_Exit(code);
}

void TxConnexion::Ouvrir(const TxParamsConnexion& params)
{
    if (!params.EstRenseigne())
        throw EZov(Traduire("La configuration de la base de données est incomplète."));
    // Counted before the old attachment goes, so the number changes even when the opening then
    // fails. Incomplete parameters are refused earlier and leave the current connection as it was.
    ++FGeneration;
    FParams = params;
    connexion_interne::OublierPerte(*this);
    if (FAtt) {
        // Disconnecting rolls back whatever was pending.
        FTra.reset();
        try {
            FAtt->Detacher();
        } catch (...) {
        }
        FAtt.reset();
    }
    FNiveauTx = 0;
    FIdConnexion = 0;
    // This may throw for a remote server without an account. By then the previous connection is
    // gone, so the object stays closed.
    fb::ParametresAttachement a = VersParametresAttachement(params);
    if (Singleton().get() == this)
        a.BorneMs = gBorneReponse.load();
    // The pages an engine trusts blindly are read before it does: a file
    // whose structure is damaged is refused before any engine opens it; the
    // program's opening of a dossier reads it whole the first time.
    if (Singleton().get() == this ? TxDossierAbime::InspecterALOuverture(params.Chemin)
                                  : TxDossierAbime::InspecterAvantOuverture(params.Chemin))
        throw EDossierAbime(params.Chemin);
    try {
        FAtt = fb::Attachement::Attacher(a);
    } catch (const fb::EBase& e) {
        TxDossierAbime::Noter(params.Chemin, e);
        throw;
    }
    FTra = std::make_unique<fb::Transaction>(*FAtt);
    FEcrit = false;
    // Who writes on it: a tool, or the process's person. Without it the
    // database refuses the writes, which is the safe side of a failure here.
    try {
        PoserContexteOuverture(*this);
    } catch (const std::exception& e) {
        JournaliserEchec(e, QStringLiteral("Contexte de la connexion"));
    }
    // Once attached the clear password is kept only where it is read again:
    // the process-wide connection's parameters, from which background tasks
    // attach.
    connexion_interne::EffacerMotDePasse(a.MotDePasse);
    if (Singleton().get() != this)
        connexion_interne::EffacerMotDePasse(FParams.MotDePasse);
}

void TxConnexion::DefinirBorneReponse(int millisecondes)
{
    // A negative limit becomes 0. The value serves the next opening and is also handed at once to
    // the shared connection when it is attached.
    gBorneReponse = std::max(0, millisecondes);
    if (TxConnexion* c = Singleton().get(); c && c->FAtt)
        c->FAtt->DefinirBorne(gBorneReponse.load());
}

int TxConnexion::BorneReponse() { return gBorneReponse.load(); }

void TxConnexion::Fermer()
{
    // The hook runs first, while the shared connection can still be used. Errors of the rollback
    // and detachment below are swallowed, so that closing ends in the same empty state even when
    // the server no longer answers.
    if (Singleton().get() == this && CrochetFermeture())
        CrochetFermeture()();
    FIdConnexion = 0;
    ++FGeneration;
    FEcrit = false;
    connexion_interne::OublierPerte(*this);
    if (FTra && FTra->EstActive()) {
        try {
            FTra->Annuler();
        } catch (...) {
        }
    }
    FTra.reset();
    if (FAtt) {
        try {
            FAtt->Detacher();
        } catch (...) {
        }
        FAtt.reset();
    }
    FNiveauTx = 0;
}

// A connection whose server was lost still counts as open: its statements
// fail at once as the lost server, until it is attached again.
bool TxConnexion::EstOuverte() const { return (FAtt && FAtt->EstAttache()) || connexion_interne::EstPerdue(*this); }

fb::Attachement& TxConnexion::Attachement()
{
    // A lost server gets one attempt at being restored before its error is raised. The test comes
    // first because EstOuverte also says yes for a lost connection.
    if (connexion_interne::EstPerdue(*this) && !connexion_interne::RetablirAvantUsage(*this))
        connexion_interne::LeverServeurPerdu();
    if (!EstOuverte())
        throw fb::EPilote(QStringLiteral("La base de données n'est pas ouverte."));
    return *FAtt;
}

fb::Transaction& TxConnexion::Transaction()
{
    // Called for its checks and its attempt to restore a lost server; FTra is read only
    // afterwards.
    Attachement();
    return *FTra;
}

qint64 TxConnexion::IdConnexion()
{
    // Asked once and remembered, 0 meaning not known yet. Ouvrir and Fermer set it back to 0,
    // since a new attachment has another number.
    if (FIdConnexion == 0 && EstOuverte()) {
        TxRequete q(*this, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        if (q.Ouvrir())
            FIdConnexion = q.Champ(0).Entier64();
    }
    return FIdConnexion;
}

bool TxConnexion::EnTransaction() const { return FTra && FTra->EstActive(); }

bool TxConnexion::Embarquee() const { return Rogner(FParams.Utilisateur).isEmpty(); }

std::unique_ptr<TxRequete> TxConnexion::Requete(const QString& sql) { return std::make_unique<TxRequete>(*this, sql); }

std::unique_ptr<TxRequete> TxConnexion::RequeteGardee(const QString& sql)
{
    return std::make_unique<TxRequete>(*this, sql, fb::ModePreparation::Gardee);
}

namespace {

// First column of the first row, or the default for no row or NULL.
template <class T, class Lire>
T Scalaire(TxConnexion& c, const QString& sql, const QVariantList& params, T defaut, Lire lire)
{
    TxRequete q(c, sql);
    q.LierPositions(params);
    if (!q.Ouvrir() || q.Champ(0).EstNull())
        return defaut;
    return lire(q.Champ(0));
}

} // namespace

int TxConnexion::ScalaireEntier(const QString& sql, const QVariantList& params, int defaut)
{
    return Scalaire(*this, sql, params, defaut, [](const fb::Champ& c) { return c.Entier(); });
}

QString TxConnexion::ScalaireChaine(const QString& sql, const QVariantList& params, const QString& defaut)
{
    return Scalaire(*this, sql, params, defaut, [](const fb::Champ& c) { return c.Texte(); });
}

Monnaie TxConnexion::ScalaireDevise(const QString& sql, const QVariantList& params, Monnaie defaut)
{
    return Scalaire(*this, sql, params, defaut, [](const fb::Champ& c) { return c.Devise(); });
}

double TxConnexion::ScalaireReel(const QString& sql, const QVariantList& params, double defaut)
{
    return Scalaire(*this, sql, params, defaut, [](const fb::Champ& c) { return c.Double(); });
}

qint64 TxConnexion::ScalaireInt64(const QString& sql, const QVariantList& params, qint64 defaut)
{
    return Scalaire(*this, sql, params, defaut, [](const fb::Champ& c) { return c.Entier64(); });
}

int TxConnexion::Executer(const QString& sql, const QVariantList& params)
{
    TxRequete q(*this, sql);
    q.LierPositions(params);
    return int(q.Executer());
}

void TxConnexion::DansTransaction(const std::function<void()>& action)
{
    // The depth decides who owns the transaction: the call at level 0 starts, commits or rolls
    // back, a nested one just runs its action. If an outer action catches a nested failure, the
    // nested writes are therefore still pending and will be committed; DansPointDeReprise is the
    // way to undo them alone.
    if (!action)
        return;
    const bool externe = FNiveauTx == 0;
    // A dossier met damaged takes no more saves; its reads go on.
    if (externe)
        TxDossierAbime::RefuserSiMarque(FParams.Chemin);
    // A transaction already active at level 0 is taken over, and the commit below ends it with
    // whatever it held. A lost connection passes through Transaction() even then, so that it can
    // be restored.
    if (externe && (!EnTransaction() || connexion_interne::EstPerdue(*this)))
        Garder(*this, [&] { Transaction().Demarrer(); });
    const auto annuler = [this] {
        FEcrit = false;
        OublierCreation();
        // The action may have ended the transaction itself. A failing rollback is swallowed so
        // that the caller sees the error that led here.
        if (!EnTransaction())
            return;
        try {
            FTra->Annuler();
        } catch (...) {
        }
    };
    if (externe) {
        FEcriture = EcritureNommee();
        if (!FEcriture.isEmpty()) {
            try {
                NommerEcriture(*this, FEcriture);
            } catch (...) {
                // The guard that clears the name is built further down, so this path clears it by
                // hand.
                FEcriture.clear();
                annuler();
                throw;
            }
        }
    }
    struct Fin {
        TxConnexion& C;
        bool Externe;
        ~Fin()
        {
            if (Externe)
                C.FEcriture.clear();
        }
    } fin{*this, externe};
    ++FNiveauTx;
    try {
        action();
    } catch (...) {
        --FNiveauTx;
        if (externe)
            annuler();
        throw;
    }
    // Lowered before the commit, so that a failure from here on leaves the depth at its value on
    // entry.
    --FNiveauTx;
    if (!externe)
        return;
    // The action committed or rolled back by itself: nothing is left to validate, only the marks
    // to clear.
    if (!EnTransaction()) {
        FEcrit = false;
        OublierCreation();
        return;
    }
    // Damage met by a read the action caught: nothing of it is kept.
    if (TxDossierAbime::EstMarque(FParams.Chemin)) {
        annuler();
        throw EDossierAbime(FParams.Chemin);
    }
    // A person's save writes its key with the rest (core/EnregistrementIncertain.h).
    std::unique_ptr<TxEnregistrementTenu> implicite;
    TxEnregistrementTenu* tenu = nullptr;
    // A key is wanted only for writes on the shared connection while no TxTenuePoste is active. A
    // save already held is used first, else the hook may create one; implicite is declared outside
    // the block because tenu points into it until after the commit.
    if (FEcrit && connexion_interne::EstSingleton(*this) && !TxTenuePoste::Active()) {
        tenu = TxEnregistrementTenu::EnCours();
        if (!tenu && SurTenirValidation) {
            implicite = SurTenirValidation();
            tenu = implicite.get();
            if (tenu)
                PrendreCreation(tenu->Attente);
        }
    }
    if (tenu) {
        // A key already there is kept, so a held save tried again after an uncertain commit
        // inserts the same key. The insert shares the data's transaction: both are committed or
        // neither is.
        if (tenu->Attente.Cle.isEmpty())
            tenu->Attente.Cle = NouvelleCleEnregistrement();
        tenu->Attente.Marque = true;
        try {
            auto q = RequeteGardee(QStringLiteral("INSERT INTO ENREGISTREMENTS_FAITS (CLE) VALUES (?)"));
            q->Lier(0, tenu->Attente.Cle);
            q->Executer();
        } catch (...) {
            annuler();
            throw;
        }
    }
    // Cleared only now, because the key's own insert also goes through NoterEcriture.
    FEcrit = false;
    OublierCreation();
    // A failed commit leaves no transaction behind. A lost server there may
    // have committed it all the same: the caller is told it is not known.
    if (SurAvantValidation)
        SurAvantValidation(*this);
    try {
        if (SurValidation && connexion_interne::EstSingleton(*this))
            SurValidation([this] { FTra->Valider(); });
        else
            FTra->Valider();
    } catch (const fb::EBase& e) {
        // Any other genre is a definite refusal and goes on unchanged. Only a lost server leaves
        // the outcome open, and then the exception carries the key of the save when there is one.
        if (e.Genre() != fb::ekServerGone) {
            TxDossierAbime::Noter(FParams.Chemin, e);
            throw;
        }
        TxReconnexion::Signaler(*this);
        EValidationIncertaine incertaine(e);
        if (tenu) {
            incertaine.Attente = tenu->Attente;
            tenu->Perdue(incertaine);
        }
        throw incertaine;
    }
    // Landed: a later commit of the same held save is another save.
    if (tenu)
        tenu->Attente.Cle.clear();
}

void TxConnexion::DansPointDeReprise(const std::function<void()>& action)
{
    if (!action)
        return;
    if (FNiveauTx == 0) {
        DansTransaction(action);
        return;
    }
    // Named by depth: a nested unit never replaces its caller's savepoint.
    // Kept prepared: a migration sets one a record, thousands in a row.
    const QString nom = QStringLiteral("ZOV_REPRISE_%1").arg(FNiveauTx);
    // Depth 1 sets ZOV_REPRISE_1, a unit nested in it ZOV_REPRISE_2. The depth is raised only
    // after the savepoint exists, so a failure here leaves it right.
    RequeteGardee(QStringLiteral("SAVEPOINT ") + nom)->Executer();
    ++FNiveauTx;
    try {
        action();
    } catch (...) {
        --FNiveauTx;
        try {
            // Rolling back to a savepoint keeps it in place, hence the release after it. Errors of
            // both are swallowed in favour of the action's own.
            Executer(QStringLiteral("ROLLBACK TO SAVEPOINT ") + nom);
            Executer(QStringLiteral("RELEASE SAVEPOINT ") + nom);
        } catch (...) {
        }
        throw;
    }
    --FNiveauTx;
    // Releasing keeps the changes as part of the outer transaction; they become lasting only with
    // the outermost commit.
    RequeteGardee(QStringLiteral("RELEASE SAVEPOINT ") + nom)->Executer();
}

std::unique_ptr<fb::Transaction> TxConnexion::TransactionLecture(TxIsolationLecture isolation)
{
    // A transaction of its own, owned by the caller and apart from FTra, so it neither joins nor
    // ends a save in progress. Both isolation settings are given before Demarrer.
    auto t = std::make_unique<fb::Transaction>(Attachement(), true);
    t->DefinirDerniereVersion(isolation == TxIsolationLecture::ilDerniereVersion);
    t->DefinirInstantane(isolation == TxIsolationLecture::ilInstantane);
    Garder(*this, [&] { t->Demarrer(); });
    return t;
}

qint64 TxConnexion::ExecuterIsole(const QString& sql, int attenteVerrou)
{
    TxDossierAbime::RefuserSiMarque(FParams.Chemin);
    // Runs and commits apart from FTra: a later rollback of the save in progress does not undo
    // this statement, and this one cannot see that save's uncommitted writes.
    fb::Transaction t(Attachement(), false, attenteVerrou);
    Garder(*this, [&] { t.Demarrer(); });
    try {
        fb::Instruction i(t, sql, true);
        i.Executer();
        const qint64 n = i.LignesAffectees();
        i.Fermer();
        t.Valider();
        return n;
    } catch (...) {
        try {
            if (t.EstActive())
                t.Annuler();
        } catch (...) {
        }
        // The current exception is raised again just to sort it by type: engine errors are noted
        // first, anything else leaves as it came.
        try {
            throw;
        } catch (const fb::EBase& e) {
            if (e.Genre() == fb::ekServerGone)
                TxReconnexion::Signaler(*this);
            else
                TxDossierAbime::Noter(FParams.Chemin, e);
            throw;
        }
    }
}

// ---------------------------------------------------------------------------

TxRequete::TxRequete(TxConnexion& c, const QString& sql) : FConnexion(c), FSql(sql) {}

// The lent transaction is kept by address only: it must outlive the query, and its owner starts
// and ends it.
TxRequete::TxRequete(TxConnexion& c, fb::Transaction& t, const QString& sql) : FConnexion(c), FSql(sql), FPropre(&t) {}

TxRequete::TxRequete(TxConnexion& c, fb::Transaction& t, const QString& sql, bool telQuel)
    : FConnexion(c), FSql(sql), FPropre(&t), FTelQuel(telQuel)
{
}

TxRequete::TxRequete(TxConnexion& c, const QString& sql, fb::ModePreparation mode) : FConnexion(c), FSql(sql), FMode(mode) {}

TxRequete::TxRequete(TxConnexion& c, fb::Transaction& t, const QString& sql, fb::ModePreparation mode)
    : FConnexion(c), FSql(sql), FPropre(&t), FMode(mode)
{
}

TxRequete::~TxRequete() = default;

void TxRequete::Assurer()
{
    fb::Transaction& t = FPropre ? *FPropre : FConnexion.Transaction();
    // Values bound straight to the dropped statement are not carried over, since the waiting lists
    // were emptied when it was prepared; the caller binds them again.
    if (FInstr && FTransaction != &t)
        FInstr.reset(); // the connection was reopened since: prepare again
    if (!FInstr) {
        FTransaction = &t;
        const fb::ModePreparation mode = connexion_interne::PreparationsGardees(FConnexion) ? fb::ModePreparation::Gardee : FMode;
        FInstr = FTelQuel ? std::make_unique<fb::Instruction>(t, FSql, true)
                          : std::make_unique<fb::Instruction>(t, FSql, mode);
        for (const auto& [p, v] : FPositions)
            FInstr->Lier(p, v);
        for (const auto& [n, v] : FNoms)
            FInstr->Lier(n, v);
        FPositions.clear();
        FNoms.clear();
    }
}

TxRequete& TxRequete::Lier(int position, const QVariant& v)
{
    // Before the first preparation the value only waits in a list and the database is not touched;
    // Assurer hands it over later.
    if (FInstr)
        FInstr->Lier(position, v);
    else
        FPositions.push_back({position, v});
    return *this;
}

TxRequete& TxRequete::Lier(const QString& nom, const QVariant& v)
{
    if (FInstr)
        FInstr->Lier(nom, v);
    else
        FNoms.push_back({nom, v});
    return *this;
}

TxRequete& TxRequete::LierPositions(const QVariantList& valeurs)
{
    // Unlike Lier, this prepares at once, so a faulty statement or a closed connection shows up
    // here and not at Ouvrir.
    Garder(FConnexion, [&] { Assurer(); });
    FInstr->LierPositions(valeurs);
    return *this;
}

bool TxRequete::AParametre(const QString& nom)
{
    Assurer();
    return FInstr->AParametre(nom);
}

void TxRequete::NoterEcriture()
{
    // Needs a prepared statement, so it follows Assurer. Writes on a lent transaction are left out
    // because DansTransaction does not commit them. The mark is set before execution, so a failed
    // write the action catches still counts.
    if (!FPropre && FInstr->Ecrit())
        FConnexion.FEcrit = true;
}

bool TxRequete::Ouvrir()
{
    return Garder(FConnexion, [&] {
        Assurer();
        NoterEcriture();
        FInstr->Executer();
        // The first row is fetched at once: the result tells whether there is one, fields can be
        // read straight away, and Suivant moves to the second.
        FEof = !FInstr->Suivante();
        return !FEof;
    });
}

bool TxRequete::OuvrirSansParametres()
{
    return Garder(FConnexion, [&] {
        Assurer();
        NoterEcriture();
        FInstr->ExecuterSansParametres();
        FEof = !FInstr->Suivante();
        return !FEof;
    });
}

bool TxRequete::Suivant()
{
    // Once the end is reached, further calls answer false without asking the engine again.
    if (FEof || !FInstr)
        return false;
    return Garder(FConnexion, [&] {
        FEof = !FInstr->Suivante();
        return !FEof;
    });
}

void TxRequete::Fermer()
{
    // The statement stays prepared, so new values can be bound and the query opened again without
    // another preparation.
    if (FInstr)
        FInstr->Fermer();
    FEof = true;
}

qint64 TxRequete::Executer()
{
    return Garder(FConnexion, [&] {
        Assurer();
        NoterEcriture();
        FInstr->Executer();
        // A RETURNING row is there to be read, as after Ouvrir.
        FEof = !FInstr->Suivante();
        return FInstr->LignesAffectees();
    });
}

qint64 TxRequete::LignesAffectees() const { return FInstr ? FInstr->LignesAffectees() : 0; }

fb::Champ TxRequete::Champ(const QString& nom) const
{
    if (!FInstr)
        throw fb::EPilote(QStringLiteral("Requête non ouverte : %1").arg(FSql));
    return (*FInstr)[nom];
}

fb::Champ TxRequete::Champ(int index) const
{
    if (!FInstr)
        throw fb::EPilote(QStringLiteral("Requête non ouverte : %1").arg(FSql));
    return (*FInstr)[index];
}

// Answers false before preparation, where Champ would throw, so it can be used to probe for an
// optional field.
bool TxRequete::AChamp(const QString& nom) const { return FInstr && FInstr->IndexChamp(nom) >= 0; }

int TxRequete::NbChamps() const { return FInstr ? FInstr->NbChamps() : 0; }

QString TxRequete::NomChamp(int i) const { return FInstr ? FInstr->NomChamp(i) : QString(); }

fb::Instruction& TxRequete::Instruction()
{
    // Work done directly on the returned instruction bypasses Garder and NoterEcriture: a write
    // made that way does not raise FEcrit, and a lost server is not reported from here.
    Assurer();
    return *FInstr;
}

} // namespace zov
