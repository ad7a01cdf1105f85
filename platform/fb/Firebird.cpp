/*
 * Drives Firebird through its client library: loads it, attaches or creates a database, runs
 * transactions and statements, reads fields, listens to events and splits scripts. Control goes
 * from Attachement to Transaction to Instruction, and Champ reads the row buffer that
 * Instruction::Suivante fills. They share one EtatAttachement, whose null Att tells them that the
 * attachment is gone and only client-side interfaces are left to release. Lever turns an engine
 * status into an EBase; misuse found here raises EPilote. Detaching keeps an order: listeners,
 * transactions, kept statements, then the attachment.
 */
#include "platform/fb/Firebird.h"
#include "platform/fb/Preparations.h"
#include "platform/fb/Borne.h"
#include "platform/fb/Interne.h"
#include "platform/rtl/Signaux.h"

#include <ibase.h>
#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QMutex>
#include <QRegularExpression>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

using namespace Firebird;

namespace zov::fb {

using namespace interne;

namespace {

// The attachments left broken by a consistency check (AttachementsEnPanne).
std::atomic<int>& EnPanne()
{
    // Counted up by NoterEchec, once per attachment, and only read otherwise: Arreter looks at it
    // to decide how long it may wait for the client's end.
    static std::atomic<int> n{0};
    return n;
}

} // namespace

// ---------------------------------------------------------------------------
// Client library

namespace {

using FonctionMaitre = IMaster* (*)();
using FonctionSqlState = void (*)(char*, const ISC_STATUS*);

// One loaded client library: its master interface, from which the other interfaces are reached,
// and its fb_sqlstate function, left null when the library does not export it.
struct Bibliotheque {
    IMaster* Maitre = nullptr;
    FonctionSqlState SqlState = nullptr;
};

// Held for the whole of a load, so two threads asking for the same library at once get one entry.
// The stop of the libraries takes it too, so a load waits while a stop is under way.
QMutex VerrouBibliotheques;
std::map<QString, Bibliotheque>& Bibliotheques()
{
    static std::map<QString, Bibliotheque> b;
    return b;
}

// Looks the library up by its trimmed path and loads it on the first request; an empty path means
// the system's default client. The reference returned stays good, because a std::map does not move
// its entries and nothing erases them. A failed load stores nothing, so the next call tries again.
const Bibliotheque& Charger(const QString& chemin)
{
    QMutexLocker l(&VerrouBibliotheques);
    auto& b = Bibliotheques();
    const QString cle = chemin.trimmed();
    auto it = b.find(cle);
    if (it != b.end())
        return it->second;
    const QByteArray nom = cle.isEmpty() ? QByteArray("libfbclient.so.2") : cle.toLocal8Bit();
    // The library is never unloaded: its threads outlive any attachment.
    void* h = dlopen(nom.constData(), RTLD_NOW | RTLD_GLOBAL);
    // Only the default name gets a second try, without the version suffix; a path given by the
    // caller is tried alone.
    if (!h && cle.isEmpty())
        h = dlopen("libfbclient.so", RTLD_NOW | RTLD_GLOBAL);
    if (!h) {
        const char* e = dlerror();
        throw EPilote(QStringLiteral("Impossible de charger la bibliothèque cliente Firebird (fbclient) %1 : %2")
                          .arg(QString::fromLocal8Bit(nom), QString::fromLocal8Bit(e ? e : "")));
    }
    auto f = reinterpret_cast<FonctionMaitre>(dlsym(h, "fb_get_master_interface"));
    if (!f)
        throw EPilote(QStringLiteral("La bibliothèque %1 n'est pas une bibliothèque cliente Firebird (fbclient) : "
                                     "fb_get_master_interface est absente.")
                          .arg(QString::fromLocal8Bit(nom)));
    Bibliotheque lib;
    lib.Maitre = f();
    lib.SqlState = reinterpret_cast<FonctionSqlState>(dlsym(h, "fb_sqlstate"));
    return b.emplace(cle, lib).first->second;
}

// Goes back from a master interface to the library it came from, for Lever, which is given only
// the master. Null when none matches, and Lever then does without fb_sqlstate.
const Bibliotheque* BibliothequeDe(IMaster* m)
{
    QMutexLocker l(&VerrouBibliotheques);
    for (auto& [k, v] : Bibliotheques())
        if (v.Maitre == m)
            return &v;
    return nullptr;
}

} // namespace


IMaster* Maitre(const QString& bibliotheque) { return Charger(bibliotheque).Maitre; }

namespace {

// Shuts down the provider of each loaded library. The status is dropped, so one library that fails
// to stop does not keep the next from being asked.
void ArreterBibliotheques(unsigned borneMs = 0, int raison = fb_shutrsn_app_stopped)
{
    QMutexLocker l(&VerrouBibliotheques);
    for (auto& [k, v] : Bibliotheques()) {
        CheckStatusWrapper st(v.Maitre->getStatus());
        {
            // In a block of its own, so that the provider is released before the status is
            // disposed of.
            Tenu<IProvider> p(v.Maitre->getDispatcher());
            p->shutdown(&st, borneMs, raison);
        }
        st.dispose();
    }
}

} // namespace

int AttachementsEnPanne() { return EnPanne().load(); }

// At least 1 ms: 0 is the value of the plain stop, and a negative bound made unsigned would become
// huge, -5 giving 4294967291.
void ArreterSurSignal(int borneMs) { ArreterBibliotheques(unsigned(std::max(1, borneMs)), fb_shutrsn_signal); }

bool Arreter()
{
    // A call given up at its bound may still wait inside the client on a
    // server that stopped (its own connection timeout is three minutes),
    // and the client's end waits for every call: then it is waited for a
    // moment only, on a thread of its own.
    if (AppelsAbandonnes() == 0 && AttachementsEnPanne() == 0) {
        ArreterBibliotheques();
        return true;
    }
    // Shared by pointer between this function and the detached thread: the wait below may give up
    // after a second, and the thread must still have a lock and a flag to write to.
    struct Fin {
        std::mutex Verrou;
        std::condition_variable Signal;
        bool Faite = false;
    };
    auto fin = std::make_shared<Fin>();
    std::thread([fin] {
        ArreterBibliotheques();
        std::lock_guard l(fin->Verrou);
        fin->Faite = true;
        fin->Signal.notify_all();
    }).detach();
    std::unique_lock l(fin->Verrou);
    // The flag is the answer, not the wake-up: true if the thread finished within the second, even
    // before the wait began, false if it is still inside the client.
    return fin->Signal.wait_for(l, std::chrono::seconds(1), [&] { return fin->Faite; });
}

// ---------------------------------------------------------------------------
// Errors

GenreErreur GenreDesCodes(const QVector<qint64>& codes)
{
    static const QHash<qint64, GenreErreur> table = {
        {isc_no_cur_rec, ekNoDataFound},
        {isc_stream_eof, ekNoDataFound},
        {isc_lock_conflict, ekRecordLocked},
        {isc_deadlock, ekRecordLocked},
        {isc_update_conflict, ekRecordLocked},
        {isc_lock_timeout, ekRecordLocked},
        {isc_unique_key_violation, ekUKViolated},
        {isc_no_dup, ekUKViolated},
        {isc_foreign_key, ekFKViolated},
        {isc_foreign_key_target_doesnt_exist, ekFKViolated},
        {isc_foreign_key_references_present, ekFKViolated},
        {isc_dsql_relation_err, ekObjNotExists},
        {isc_dsql_procedure_err, ekObjNotExists},
        {isc_network_error, ekServerGone},
        {isc_net_read_err, ekServerGone},
        {isc_net_write_err, ekServerGone},
        {isc_lost_db_connection, ekServerGone},
        {isc_conn_lost, ekServerGone},
        {isc_shutdown, ekServerGone},
        {isc_att_shutdown, ekServerGone},
        // What the client answers on an attachment whose link it has closed
        // after a network failure (seen by another thread first, the events').
        {isc_bad_db_handle, ekServerGone},
    };
    // The first code the table knows decides, in the order of the status: isc_network_error
    // followed by isc_deadlock gives ekServerGone. LeverCoupure relies on this when it puts its
    // own code in front.
    for (qint64 c : codes) {
        auto it = table.constFind(c);
        if (it != table.constEnd())
            return it.value();
    }
    return ekAutre;
}

// The kind is worked out once, from the status just moved into FStatut; an empty status, or one
// with no code of the table, gives ekAutre.
EBase::EBase(QString message, QVector<ArgumentStatut> statut, QString sqlState)
    : Exception(TxPhrase::DuProgramme(std::move(message)), TxSansCause{}), FStatut(std::move(statut)),
      FSqlState(std::move(sqlState))
{
    FGenre = GenreDesCodes(Codes());
}

// Keeps the isc_arg_gds arguments only; the texts and numbers that fill in the messages are left
// out.
QVector<qint64> EBase::Codes() const
{
    QVector<qint64> c;
    for (const auto& a : FStatut)
        if (a.Type == isc_arg_gds)
            c << a.Nombre;
    return c;
}

// The first code of the status, its main error, or 0 when it holds none.
qint64 EBase::Gdscode() const
{
    for (const auto& a : FStatut)
        if (a.Type == isc_arg_gds)
            return a.Nombre;
    return 0;
}

// Undoes the join that Lever makes with the same separator.
QStringList EBase::Lignes() const { return Message().split(QStringLiteral("\r\n")); }

namespace interne {

// Turns an engine status into an EBase, and so does not return. The status vector is walked
// argument by argument, a type and then its value; the strings are copied while the status still
// owns them, and the engine's own formatter gives the message.
void Lever(IMaster* maitre, IStatus* status)
{
    const intptr_t* v = status->getErrors();
    QVector<ArgumentStatut> args;
    for (const intptr_t* p = v; p && *p != isc_arg_end;) {
        ArgumentStatut a;
        a.Type = int(*p++);
        switch (a.Type) {
        // A counted string has two words after its type, a length then a pointer. Read as a single
        // word, it would shift everything that follows.
        case isc_arg_cstring: {
            const auto n = size_t(*p++);
            a.Texte = QString::fromUtf8(reinterpret_cast<const char*>(*p++), qsizetype(n));
            break;
        }
        case isc_arg_string:
        case isc_arg_interpreted:
        case isc_arg_sql_state:
            a.Texte = QString::fromUtf8(reinterpret_cast<const char*>(*p++));
            break;
        default:
            a.Nombre = qint64(*p++);
            break;
        }
        args << a;
    }
    QString sqlState;
    for (const auto& a : args)
        if (a.Type == isc_arg_sql_state)
            sqlState = a.Texte;
    // The SQLSTATE comes from the vector when it carries one; otherwise the library works it out
    // from the codes. Without fb_sqlstate it stays empty.
    if (sqlState.isEmpty()) {
        if (auto lib = BibliothequeDe(maitre); lib && lib->SqlState) {
            char s[8] = {};
            lib->SqlState(s, reinterpret_cast<const ISC_STATUS*>(v));
            sqlState = QString::fromLatin1(s);
        }
    }
    char tampon[8192];
    IUtil* util = maitre->getUtilInterface();
    // One byte is kept back for the closing zero, whose place is held inside the buffer even if
    // the length returned is larger.
    const unsigned n = util->formatStatus(tampon, sizeof tampon - 1, status);
    tampon[std::min<unsigned>(n, sizeof tampon - 1)] = 0;
    QStringList lignes;
    // Secondary lines start with a dash in the formatter's text; it goes, as do empty lines. «
    // first » followed by « -second » becomes « first » and « second » joined by CR LF.
    for (QString l : QString::fromUtf8(tampon).split(u'\n')) {
        if (l.endsWith(u'\r'))
            l.chop(1);
        if (l.startsWith(u'-'))
            l.remove(0, 1);
        if (!l.isEmpty())
            lignes << l;
    }
    throw EBase(lignes.join(QStringLiteral("\r\n")), std::move(args), sqlState);
}

} // namespace interne

// ---------------------------------------------------------------------------
// Attachment state shared with its transactions, statements and events

// A statement prepared on an attachment and idle there, with all that
// Instruction learnt of its text and of its messages.
struct Instruction::Gardee {
    QString Sql; // as the caller wrote it
    QString SqlServeur;
    QVector<Marqueur*> Marqueurs;
    QHash<QString, QVector<int>> Noms;
    // Owned by this record while the statement is kept, as are MetaSortie and the two lists of
    // pointers: Reprendre moves them out before deleting the record, Liberer frees them.
    IStatement* Stmt = nullptr;
    unsigned Type = 0;
    bool RenvoieLigneSiAffectee = false;
    IMessageMetadata* MetaSortie = nullptr;
    QVector<Colonne*> Colonnes;
    int LongueurTampon = 0;
    QHash<QString, int> IndexNoms;
};

// What can outlive the Attachement object: transactions, statements and listeners each hold a
// shared pointer to it, so they can still ask whether Att is null once the attachment has gone.
// They then release their client-side interfaces without calling the engine.
struct EtatAttachement : std::enable_shared_from_this<EtatAttachement> {
    IMaster* Maitre = nullptr;
    IAttachment* Att = nullptr;
    // What the watch of the bound cancels, from the attaching to the end of
    // the detaching (a detach too may wait on a server that stopped).
    std::mutex VerrouVeille;
    // Kept apart from Att, which Detacher empties before it calls detach. Read and written under
    // VerrouVeille.
    IAttachment* AVeiller = nullptr;
    std::atomic<int> Borne{0};
    // Set by AnnulerAppel and not put back afterwards, so BorneDepassee speaks of the attachment's
    // whole life, not of its last call.
    std::atomic<bool> Coupe{false};
    // A consistency check of the engine met here: never detached.
    std::atomic<bool> EnPanne{false};
    QString Serveur; // "hôte/port"; empty for the embedded engine
    std::mutex VerrouEvenements;
    std::vector<std::function<void()>> Annulations; // cancel queued events before detaching
    // Raw pointers: each Transaction puts itself in and takes itself out. Unlike the two other
    // lists it has no lock, so it must not change from two threads at once.
    std::vector<Transaction*> Transactions;         // rolled back before detaching
    // Idle kept statements, oldest first; only while attached.
    std::mutex VerrouGardees;
    std::vector<Instruction::Gardee*> Gardees;
    static constexpr size_t MaxGardeesParDefaut = 48;
    size_t MaxGardees = MaxGardeesParDefaut;

    ~EtatAttachement();
    // Frees the statement on the engine while attached, else only its
    // client side; then its descriptions.
    static void Liberer(IMaster* m, bool attache, Instruction::Gardee* g);
    void LibererGardees();
};

namespace interne {

IMaster* MaitreDe(const EtatAttachement& etat) { return etat.Maitre; }

int BorneDe(const EtatAttachement& etat) { return etat.Borne.load(std::memory_order_relaxed); }

const QString& ServeurDe(const EtatAttachement& etat) { return etat.Serveur; }

bool BorneDepassee(const EtatAttachement& etat) { return etat.Coupe.load(); }

// The codes that mean a damaged database or an engine that failed its own check. Through
// NoterEchec, they decide that an embedded attachment will be left rather than detached.
bool CodeDeCorruption(intptr_t code)
{
    return code == isc_bug_check || code == isc_db_corrupt || code == isc_badpagtyp || code == isc_page_type_err
        || code == isc_bad_db_format || code == isc_corrupt || code == isc_badpage || code == isc_badindex
        || code == isc_badrelation || code == isc_metadata_corrupt || code == isc_bad_checksum;
}

// Marks an embedded attachment that met one of the corruption codes, which Detacher looks at
// later. The exchange counts the attachment once, however many such errors follow.
void NoterEchec(EtatAttachement& etat, IStatus* status)
{
    // A server detaches it as any other.
    if (!etat.Serveur.isEmpty())
        return;
    for (const intptr_t* p = status->getErrors(); p && *p != isc_arg_end;) {
        const intptr_t type = *p++;
        if (type == isc_arg_gds && CodeDeCorruption(*p)) {
            if (!etat.EnPanne.exchange(true))
                ++EnPanne();
            return;
        }
        // Steps over the argument's value: two words for a counted string, one for the others.
        p += type == isc_arg_cstring ? 2 : 1;
    }
}

// Ends a call that has gone past its bound: with couper false it asks for a cancellation, with
// true it cuts the link. The flag goes up before anything else, so BorneDepassee answers true even
// when there is no attachment left to cancel.
void AnnulerAppel(EtatAttachement& etat, bool couper)
{
    etat.Coupe = true;
    IAttachment* a = nullptr;
    {
        std::lock_guard l(etat.VerrouVeille);
        a = etat.AVeiller;
        if (a)
            a->addRef(); // alive while it is cancelled, whatever the caller does meanwhile
    }
    if (!a)
        return;
    Statut st(etat.Maitre);
    // Made after VerrouVeille is let go, so that the end of a detach does not have to wait for the
    // cancellation.
    a->cancelOperation(&st, couper ? fb_cancel_abort : fb_cancel_raise);
    a->release();
}

// Raises the error of a call given up at its bound. Lever builds the ordinary EBase, which is
// caught and raised again with the network error in front, so that its kind is ekServerGone
// whatever the engine reported, and with SQLSTATE 08006.
void LeverCoupure(IMaster* maitre, IStatus* status, const EtatAttachement& etat)
{
    try {
        Lever(maitre, status);
    } catch (const EBase& e) {
        // The client's lost link first: every caller recognises the lost
        // server by it; the engine's own report follows for the log.
        ArgumentStatut a;
        a.Type = isc_arg_gds;
        a.Nombre = isc_network_error;
        QVector<ArgumentStatut> statut{a};
        statut += e.Statut();
        throw EBase(QStringLiteral("Pas de réponse du serveur en %1 ms : appel annulé, lien coupé.\r\n")
                        .arg(BorneDe(etat))
                        + e.Message(),
                    std::move(statut), QStringLiteral("08006"));
    }
}

} // namespace interne

// A destructor must not throw, so the error of a failed detach is dropped here. Call Detacher
// first to learn of it.
Attachement::~Attachement()
{
    try {
        Detacher();
    } catch (...) {
    }
}

namespace {

// Builds the parameter block of an attach or a create. File names and texts are in UTF-8 and the
// SQL dialect is 3. The result is a copy, since the builder's buffer goes away with the builder.
QByteArray Dpb(IMaster* m, const ParametresAttachement& p, bool creation, int taillePage)
{
    Statut st(m);
    IUtil* util = m->getUtilInterface();
    IXpbBuilder* b = ZOV_FB(st, util->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
    auto chaine = [&](int tag, const QString& v) {
        const QByteArray o = v.toUtf8();
        ZOV_FB_VOID(st, b->insertBytes(&st, tag, o.constData(), unsigned(o.size())));
    };
    QByteArray res;
    try {
        ZOV_FB_VOID(st, b->insertTag(&st, isc_dpb_utf8_filename));
        chaine(isc_dpb_lc_ctype, QStringLiteral("UTF8"));
        ZOV_FB_VOID(st, b->insertInt(&st, isc_dpb_sql_dialect, 3));
        if (p.Embarque) {
            // Only the engine inside this process: never fall back to a server.
            chaine(isc_dpb_config, QStringLiteral("Providers=Engine12"));
            // No password is sent to the embedded engine, and a blank user becomes SYSDBA.
            chaine(isc_dpb_user_name, p.Utilisateur.trimmed().isEmpty() ? QStringLiteral("SYSDBA") : p.Utilisateur);
        } else {
            chaine(isc_dpb_user_name, p.Utilisateur);
            chaine(isc_dpb_password, p.MotDePasse);
        }
        if (!p.NomProcessus.isEmpty())
            chaine(isc_dpb_process_name, p.NomProcessus);
        if (p.IdProcessus > 0)
            ZOV_FB_VOID(st, b->insertInt(&st, isc_dpb_process_id, int(p.IdProcessus)));
        // A negative value leaves the database's own setting alone; 0 turns forced writes off and
        // any other value turns them on.
        if (p.EcrituresForcees >= 0)
            ZOV_FB_VOID(st, b->insertInt(&st, isc_dpb_force_write, p.EcrituresForcees ? 1 : 0));
        if (creation) {
            ZOV_FB_VOID(st, b->insertInt(&st, isc_dpb_page_size, taillePage));
            chaine(isc_dpb_set_db_charset, QStringLiteral("UTF8"));
        }
        const unsigned n = ZOV_FB(st, b->getBufferLength(&st));
        const unsigned char* d = ZOV_FB(st, b->getBuffer(&st));
        res = QByteArray(reinterpret_cast<const char*>(d), int(n));
    } catch (...) {
        // The builder is not reference counted, so both ways out have to dispose of it.
        b->dispose();
        throw;
    }
    b->dispose();
    return res;
}

// Does the work of Attacher and Creer. The object comes in without an attachment and is returned
// only once the state is filled; if the attach raises, it is destroyed with a null Att and
// Detacher has nothing to do.
std::unique_ptr<Attachement> Ouvrir(const ParametresAttachement& p, bool creation, int taillePage,
                                    std::unique_ptr<Attachement> a, std::shared_ptr<EtatAttachement> etat)
{
    IMaster* m = Maitre(p.Bibliotheque);
    etat->Maitre = m;
    const QByteArray dpb = Dpb(m, p, creation, taillePage);
    const QByteArray base = p.Base.toUtf8();
    // Holds copies of the block and of the path, not references, so it can run on another thread
    // and stays valid even after Ouvrir has left.
    const auto attacher = [m, creation, dpb, base](Statut& st) {
        Tenu<IProvider> prov(m->getDispatcher());
        const auto* d = reinterpret_cast<const unsigned char*>(dpb.constData());
        return creation ? prov->createDatabase(&st, base.constData(), unsigned(dpb.size()), d)
                        : prov->attachDatabase(&st, base.constData(), unsigned(dpb.size()), d);
    };
    IAttachment* att = nullptr;
    // A server's attachment without a bound of its own takes the process's.
    const int borne = p.BorneMs > 0 || p.Embarque ? p.BorneMs : BorneServeurs();
    // The part of the base before the first colon: « srv/3050:/data/x.fdb » gives « srv/3050 ».
    // Empty marks the embedded engine, which NoterEchec relies on.
    etat->Serveur = p.Embarque ? QString() : p.Base.section(u':', 0, 0);
    // Under SansBorne the attach itself waits without a bound, yet the bound is still stored in
    // the state below.
    if (borne > 0 && !p.Embarque && !SansBorne::Active()) {
        att = AttacherBorne<IAttachment>(
            etat->Serveur, borne, QStringLiteral("à l'attachement"),
            [m, attacher] {
                Statut st(m);
                IAttachment* a = attacher(st);
                st.Verifier();
                return a;
            },
            [m](IAttachment* a) { Detacher(m, a); });
        ReprendreSignauxDeFin();
    } else {
        Statut st(m);
        att = attacher(st);
        // The engine's first attachment takes SIGINT and SIGTERM for itself.
        ReprendreSignauxDeFin();
        // Checked only after the signals are taken back, so that a failed attach does not leave
        // them with the engine.
        st.Verifier();
    }
    etat->Att = att;
    {
        std::lock_guard l(etat->VerrouVeille);
        etat->AVeiller = att;
    }
    etat->Borne = std::max(0, borne);
    return a;
}

} // namespace

std::unique_ptr<Attachement> Attachement::Attacher(const ParametresAttachement& p)
{
    std::unique_ptr<Attachement> a(new Attachement);
    a->FParams = p;
    a->FEtat = std::make_shared<EtatAttachement>();
    auto etat = a->FEtat;
    return Ouvrir(p, false, 0, std::move(a), etat);
}

// Same path as Attacher, except that Dpb adds the page size and makes UTF8 the new database's
// default character set.
std::unique_ptr<Attachement> Attachement::Creer(const ParametresAttachement& p, int taillePage)
{
    std::unique_ptr<Attachement> a(new Attachement);
    a->FParams = p;
    a->FEtat = std::make_shared<EtatAttachement>();
    auto etat = a->FEtat;
    return Ouvrir(p, true, taillePage, std::move(a), etat);
}

// Does nothing when already detached. Listeners stop first, as their threads use the attachment;
// open transactions are rolled back; kept statements are freed while Att is still set, for that
// needs the engine. Att is emptied before the detach, so the other objects see it gone even if the
// call fails. An error of the detach is raised last, once everything is released.
void Attachement::Detacher()
{
    if (!FEtat || !FEtat->Att)
        return;
    std::vector<std::function<void()>> annulations;
    {
        // The list is taken out under the lock but run after it is let go: each function waits for
        // a listener's thread to end, and a callback on that thread may need this lock to create
        // another listener.
        std::lock_guard l(FEtat->VerrouEvenements);
        annulations.swap(FEtat->Annulations);
    }
    for (auto& f : annulations)
        f();
    // The engine refuses to detach with open transactions.
    for (Transaction* t : FEtat->Transactions) {
        // Annuler ends the transaction but leaves it in the list, which only the constructor and
        // destructor change, so the loop can go on. A rollback that fails does not stop the
        // detach.
        try {
            t->Annuler();
        } catch (...) {
        }
    }
    // After a consistency check the embedded engine never returns from the
    // detach: the attachment is left, its client side with it.
    if (FEtat->EnPanne.load()) {
        // Emptied before the kept statements are freed, so that they are released on the client
        // side only and the engine is not called.
        FEtat->Att = nullptr;
        FEtat->LibererGardees();
        std::lock_guard l(FEtat->VerrouVeille);
        FEtat->AVeiller = nullptr;
        return;
    }
    // Kept statements are the attachment's: freed on the engine before it goes.
    FEtat->LibererGardees();
    IAttachment* att = FEtat->Att;
    FEtat->Att = nullptr;
    // A reference of ours while the watch of the bound may still cancel the
    // detach itself.
    att->addRef();
    Statut st(FEtat);
    att->detach(&st);
    // A lost server still frees the client's side.
    if (st.Echec())
        att->release();
    {
        std::lock_guard l(FEtat->VerrouVeille);
        FEtat->AVeiller = nullptr;
    }
    // Gives back the extra reference taken above; the attachment's own went with a successful
    // detach or with the release after a failed one.
    att->release();
    st.Verifier();
}

bool Attachement::EstAttache() const { return FEtat && FEtat->Att; }

// Raises EPilote rather than hand out a null interface, so callers can use the result without a
// test.
IAttachment* Attachement::Interface() const
{
    if (!EstAttache())
        throw EPilote(QStringLiteral("La base de données n'est pas ouverte."));
    return FEtat->Att;
}

IMaster* Attachement::Maitre() const { return FEtat->Maitre; }

int Attachement::InstructionsGardees() const
{
    if (!FEtat)
        return 0;
    std::lock_guard l(FEtat->VerrouGardees);
    return int(FEtat->Gardees.size());
}

void Attachement::LibererInstructionsGardees()
{
    if (FEtat)
        FEtat->LibererGardees();
}

// Zero or less brings back the default of 48. Under a smaller limit the oldest kept statements
// leave at once: with 12 kept, a limit of 10 frees the first two.
void Attachement::DefinirMaxInstructionsGardees(int nombre)
{
    if (!FEtat)
        return;
    // Collected under the lock and freed after it, since a free may be a call to the server.
    std::vector<Instruction::Gardee*> liberees;
    {
        std::lock_guard l(FEtat->VerrouGardees);
        FEtat->MaxGardees = nombre > 0 ? size_t(nombre) : EtatAttachement::MaxGardeesParDefaut;
        auto& v = FEtat->Gardees;
        while (v.size() > FEtat->MaxGardees) {
            liberees.push_back(v.front());
            v.erase(v.begin());
        }
    }
    if (liberees.empty())
        return;
    // Its life covers the whole loop of frees, as in LibererGardees.
    const Statut veille(FEtat);
    for (Instruction::Gardee* g : liberees)
        EtatAttachement::Liberer(FEtat->Maitre, FEtat->Att != nullptr, g);
}

void Attachement::DefinirBorne(int borneMs)
{
    if (FEtat)
        FEtat->Borne = std::max(0, borneMs);
}

int Attachement::Borne() const { return FEtat ? interne::BorneDe(*FEtat) : 0; }

bool Attachement::BorneDepassee() const { return FEtat && interne::BorneDepassee(*FEtat); }

// Asks the engine to end what another thread is running on this attachment. The status is dropped,
// so a cancellation that finds nothing to cancel raises nothing.
void Attachement::AnnulerOperation()
{
    if (!EstAttache())
        return;
    // From another thread: never under the bound of the calls it cancels.
    Statut st(FEtat->Maitre);
    FEtat->Att->cancelOperation(&st, fb_cancel_raise);
}

// With a transaction given, the text runs in it and its commit or rollback is left to the caller.
// Without one, it runs in a transaction of its own, committed here.
void Attachement::ExecuterImmediat(const QString& sql, Transaction* t)
{
    // Scripts carry DDL: no kept statement may hold on to what it changes.
    FEtat->LibererGardees();
    const QByteArray s = sql.toUtf8();
    Statut st(Maitre());
    if (t) {
        t->Assurer();
        ZOV_FB(st, Interface()->execute(&st, t->Interface(), unsigned(s.size()), s.constData(), SQL_DIALECT_V6,
                                        nullptr, nullptr, nullptr, nullptr));
        return;
    }
    Transaction propre(*this);
    propre.Demarrer();
    try {
        ZOV_FB(st, Interface()->execute(&st, propre.Interface(), unsigned(s.size()), s.constData(), SQL_DIALECT_V6,
                                        nullptr, nullptr, nullptr, nullptr));
        propre.Valider();
    } catch (...) {
        // A failed commit has already ended the transaction, so it is rolled back only if still
        // active. The first error then goes on to the caller.
        if (propre.EstActive())
            propre.Annuler();
        throw;
    }
}

namespace {

// Both names are pasted into the SQL text between quotes, where a stray quote would end the
// literal. So only the three known spaces are taken, and a name has to match the pattern: a letter
// or underscore, then up to 79 letters, digits, underscores, dollars or dots.
void VerifierNomContexte(const QString& espace, const QString& nom)
{
    static const QRegularExpression valide(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$.]{0,79}$"));
    if (espace != QLatin1String("USER_SESSION") && espace != QLatin1String("USER_TRANSACTION")
        && espace != QLatin1String("SYSTEM"))
        throw EPilote(QStringLiteral("Espace de variables de contexte inconnu : %1").arg(espace));
    if (!valide.match(nom).hasMatch())
        throw EPilote(QStringLiteral("Nom de variable de contexte invalide : %1").arg(nom));
}

} // namespace

// Unlike the names, the value is a bound parameter, cast to 255 characters; a null one removes the
// variable. USER_TRANSACTION variables go with the transaction, USER_SESSION ones with the
// attachment.
void Attachement::PoserContexte(Transaction& t, const QString& espace, const QString& nom, const QVariant& valeur)
{
    VerifierNomContexte(espace, nom);
    if (espace == QLatin1String("SYSTEM"))
        throw EPilote(QStringLiteral("L'espace SYSTEM se lit seulement."));
    Instruction i(t, QStringLiteral("SELECT RDB$SET_CONTEXT('%1', '%2', CAST(? AS VARCHAR(255))) FROM RDB$DATABASE")
                         .arg(espace, nom));
    i.Lier(0, valeur);
    i.Executer();
    // The SELECT calls RDB$SET_CONTEXT while it produces its row, so the row has to be fetched for
    // the variable to be set.
    i.Suivante();
    i.Fermer();
}

QVariant Attachement::LireContexte(Transaction& t, const QString& espace, const QString& nom)
{
    VerifierNomContexte(espace, nom);
    Instruction i(t, QStringLiteral("SELECT RDB$GET_CONTEXT('%1', '%2') FROM RDB$DATABASE").arg(espace, nom));
    i.Executer();
    // Stays invalid when the variable is not set, since the function then returns NULL.
    QVariant v;
    if (i.Suivante())
        v = i[0].Valeur();
    i.Fermer();
    return v;
}

// ---------------------------------------------------------------------------
// Transactions

Transaction::Transaction(Attachement& att) : FAtt(&att), FEtat(att.FEtat) { FEtat->Transactions.push_back(this); }

Transaction::Transaction(Attachement& att, bool lectureSeule) : Transaction(att) { FLectureSeule = lectureSeule; }

Transaction::Transaction(Attachement& att, bool lectureSeule, int attenteVerrou) : Transaction(att, lectureSeule)
{
    // The wait, in seconds, goes into one byte of the parameter block: 300 becomes 255, and 0 or
    // less means no wait.
    FAttenteVerrou = std::clamp(attenteVerrou, 0, 255);
}

// A transaction still open is rolled back, not committed, and an error of the rollback is dropped.
// It then leaves the state's list, where Detacher would otherwise find a dead pointer.
Transaction::~Transaction()
{
    if (FTra) {
        try {
            Annuler();
        } catch (...) {
        }
    }
    auto& t = FEtat->Transactions;
    t.erase(std::remove(t.begin(), t.end(), this), t.end());
}

// Both are asked for: an interface left without its attachment does not count as a transaction.
bool Transaction::EstActive() const { return FTra != nullptr && FEtat->Att != nullptr; }

// Starts the engine's transaction in the first mode that is set: snapshot (FInstantane), read
// committed without record versions (FDerniereVersion), read committed with a lock wait, then
// plain read committed. So FAttenteVerrou has no effect with either of the first two, which do not
// wait. Raises EPilote if one is already active.
void Transaction::Demarrer()
{
    if (EstActive())
        throw EPilote(QStringLiteral("Une transaction est déjà en cours."));
    Oublier();
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_nowait};
    static const unsigned char tpbLecture[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                               isc_tpb_rec_version, isc_tpb_nowait};
    Statut st(FEtat);
    if (FInstantane) {
        // Concurrency is Firebird's snapshot isolation: the transaction goes on seeing the
        // database as it was when it started.
        const unsigned char tpbInstantane[] = {isc_tpb_version3,
                                               FLectureSeule ? (unsigned char)isc_tpb_read : (unsigned char)isc_tpb_write,
                                               isc_tpb_concurrency, isc_tpb_nowait};
        FTra = ZOV_FB(st, FEtat->Att->startTransaction(&st, sizeof tpbInstantane, tpbInstantane));
        return;
    }
    if (FDerniereVersion) {
        // With no_rec_version, reading a row that another transaction has changed and not yet
        // committed is a conflict, instead of giving the older version; with nowait it is raised
        // at once.
        const unsigned char tpbDerniere[] = {isc_tpb_version3,
                                             FLectureSeule ? (unsigned char)isc_tpb_read : (unsigned char)isc_tpb_write,
                                             isc_tpb_read_committed, isc_tpb_no_rec_version, isc_tpb_nowait};
        FTra = ZOV_FB(st, FEtat->Att->startTransaction(&st, sizeof tpbDerniere, tpbDerniere));
        return;
    }
    if (FAttenteVerrou > 0) {
        // The lock timeout is written as its length in bytes, 1, then its value, which is why the
        // constructor keeps it within 255.
        const unsigned char tpbAttente[] = {isc_tpb_version3,
                                            FLectureSeule ? (unsigned char)isc_tpb_read : (unsigned char)isc_tpb_write,
                                            isc_tpb_read_committed,
                                            isc_tpb_rec_version,
                                            isc_tpb_wait,
                                            isc_tpb_lock_timeout,
                                            1,
                                            (unsigned char)FAttenteVerrou};
        FTra = ZOV_FB(st, FEtat->Att->startTransaction(&st, sizeof tpbAttente, tpbAttente));
        return;
    }
    FTra = FLectureSeule ? ZOV_FB(st, FEtat->Att->startTransaction(&st, sizeof tpbLecture, tpbLecture))
                         : ZOV_FB(st, FEtat->Att->startTransaction(&st, sizeof tpb, tpb));
}

// Drops the client's interface without a call to the server, for when the attachment is gone. The
// generation goes up as at any other end, so a cursor opened in this transaction is known to be
// dead.
void Transaction::Oublier()
{
    if (FTra) {
        FTra->release();
        FTra = nullptr;
        ++FGeneration;
    }
}

// Does nothing without a transaction. Whether the commit succeeds or raises the engine's error,
// the object then holds none and can be started again.
void Transaction::Valider()
{
    if (!FTra)
        return;
    if (!FEtat->Att) {
        Oublier();
        throw EPilote(QStringLiteral("La base de données n'est pas ouverte."));
    }
    Statut st(FEtat);
    FTra->commit(&st); // a successful commit releases the interface
    if (st.Echec()) {
        // A failed commit leaves the transaction open on the server: roll
        // it back so that nothing stays pending, then report the commit's error.
        Statut st2(FEtat);
        FTra->rollback(&st2);
        Fin(st2.Echec());
        st.Verifier();
    }
    Fin(false);
}

// The end shared by commit and rollback. liberer is true when the engine's call failed and so did
// not release the interface itself. The new generation tells an Instruction that its cursor went
// with the transaction.
void Transaction::Fin(bool liberer)
{
    if (liberer)
        FTra->release();
    FTra = nullptr;
    ++FGeneration;
}

// Can be called when nothing is open. Fin comes before Verifier, so that a rollback that fails
// still leaves the object empty.
void Transaction::Annuler()
{
    if (!FTra)
        return;
    if (!FEtat->Att) {
        Oublier();
        return;
    }
    Statut st(FEtat);
    FTra->rollback(&st); // a successful rollback releases the interface
    Fin(st.Echec());
    st.Verifier();
}

// ---------------------------------------------------------------------------
// Named parameters

namespace {

bool DebutIdent(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
bool SuiteIdent(QChar c) { return DebutIdent(c) || (c >= u'0' && c <= u'9') || c == u'$'; }

// Length of the quoted text ('...' or "...", doubled quotes inside) or of
// the comment (-- to the end of the line, /* */) that starts at i; 0 when
// SQL code starts there.
qsizetype LongueurHorsCode(const QString& s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s[i];
    // In « 'it''s' x », the doubled quote is stepped over as a pair and the length is 7. Without a
    // closing quote the text runs to the end.
    if (c == u'\'' || c == u'"') {
        qsizetype j = i + 1;
        while (j < n) {
            if (s[j] == c) {
                if (j + 1 < n && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        return n - i;
    }
    if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
        // The line feed is left out, so the caller meets it next as code; DecouperScript counts
        // the line there.
        const qsizetype fin = s.indexOf(u'\n', i);
        return (fin < 0 ? n : fin) - i;
    }
    if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
        const qsizetype fin = s.indexOf(QStringLiteral("*/"), i + 2);
        return (fin < 0 ? n : fin + 2) - i;
    }
    return 0;
}

} // namespace

// Rewrites « a = :id and b = :id » as « a = ? and b = ? » with the names ID and ID: one entry per
// marker, in order, in capitals, and an empty one for a « ? » already there. Quoted texts and
// comments are copied untouched, so a colon inside them is not a parameter.
QString RemplacerParametresNommes(const QString& sql, QStringList& noms)
{
    noms.clear();
    QString res;
    res.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Words at depth 0 seen so far, to recognise EXECUTE BLOCK ... AS.
    QStringList mots;
    // Open parentheses so far. In « EXECUTE BLOCK (x INTEGER = CAST(:a AS INTEGER)) AS », the AS
    // of the CAST stands at depth 2 and is not taken for the start of the body.
    int profondeur = 0;
    bool bloc = false;
    while (i < n) {
        const QChar c = sql[i];
        if (const qsizetype l = LongueurHorsCode(sql, i)) {
            res += QStringView(sql).mid(i, l);
            i += l;
            continue;
        }
        if (c == u'?') {
            noms << QString();
            res += c;
            ++i;
            continue;
        }
        if (c == u':' && i + 1 < n && DebutIdent(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && SuiteIdent(sql[j]))
                ++j;
            noms << sql.mid(i + 1, j - i - 1).toUpper();
            res += u'?';
            i = j;
            continue;
        }
        // Words are read whole, so that AS is matched as a word and not inside a longer one.
        if (DebutIdent(c)) {
            qsizetype j = i;
            while (j < n && SuiteIdent(sql[j]))
                ++j;
            const QString mot = sql.mid(i, j - i).toUpper();
            res += QStringView(sql).mid(i, j - i);
            i = j;
            if (profondeur == 0) {
                // The first two words are enough to recognise the statement, so later ones are not
                // kept.
                if (mots.size() < 2)
                    mots << mot;
                if (mots.size() == 2 && mots[0] == QLatin1String("EXECUTE") && mots[1] == QLatin1String("BLOCK"))
                    bloc = true;
                if (bloc && mot == QLatin1String("AS")) {
                    // The body's ":variables" belong to PSQL.
                    res += QStringView(sql).mid(i);
                    return res;
                }
            }
            continue;
        }
        if (c == u'(')
            ++profondeur;
        else if (c == u')')
            --profondeur;
        res += c;
        ++i;
    }
    return res;
}

// ---------------------------------------------------------------------------
// Statements

struct Instruction::Colonne {
    // The alias, or the field's name when there is no alias; IndexChamp looks it up in capitals.
    QString Nom;
    unsigned Type = 0;
    int SousType = 0;
    // As the engine gives it, negative for decimals: a NUMERIC(9,2) has -2.
    int Echelle = 0;
    unsigned Longueur = 0;
    unsigned Jeu = 0;
    // Byte offsets into FTampon: this one of the value, the next of its 2-byte null flag.
    unsigned Decalage = 0;
    unsigned DecalageNull = 0;
};

// One marker of the text sent, with what the engine said of it at the preparation. The name is
// empty when the text had a plain « ? ».
struct Instruction::Marqueur {
    QString Nom;
    unsigned TypeDecrit = 0;
    int SousTypeDecrit = 0;
    unsigned LongueurDecrite = 0;
};

namespace {

// Days between 1858-11-17 (the engine's day 0) and 1899-12-30.
constexpr int DecalageJours = 15018;
// Firebird counts time in ten-thousandths of a second: a day has 864,000,000 of them, and noon is
// 432,000,000.
constexpr double UnitesParJour = 86400.0 * 10000.0;

bool EstTexte(unsigned t) { return t == SQL_TEXT || t == SQL_VARYING; }

QString PremierMot(const QString& sql)
{
    static const QRegularExpression mot(QStringLiteral("^(?:\\s|--[^\\n]*\\n|/\\*.*?\\*/)*([A-Za-z]+)"),
                                        QRegularExpression::DotMatchesEverythingOption);
    const auto m = mot.match(sql);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

} // namespace

EtatAttachement::~EtatAttachement()
{
    // Only reached once detached (or never attached): the client side alone.
    for (Instruction::Gardee* g : Gardees)
        Liberer(Maitre, false, g);
}

// Placed below Colonne and Marqueur, since deleting them needs their complete types. The engine's
// free releases the interface when it succeeds; after a failure, or once detached, it is released
// here.
void EtatAttachement::Liberer(IMaster* m, bool attache, Instruction::Gardee* g)
{
    if (g->Stmt) {
        if (attache) {
            Statut st(m);
            g->Stmt->free(&st);
            if (st.Echec())
                g->Stmt->release();
        } else {
            g->Stmt->release();
        }
    }
    if (g->MetaSortie)
        g->MetaSortie->release();
    qDeleteAll(g->Marqueurs);
    qDeleteAll(g->Colonnes);
    delete g;
}

// The list is emptied under the lock and its statements are freed after it, so no call to the
// server is made while the lock is held.
void EtatAttachement::LibererGardees()
{
    std::vector<Instruction::Gardee*> liberees;
    {
        std::lock_guard l(VerrouGardees);
        liberees.swap(Gardees);
    }
    if (liberees.empty())
        return;
    // Each free is a call to the server: all of them under the bound.
    const Statut veille(shared_from_this());
    for (Instruction::Gardee* g : liberees)
        Liberer(Maitre, Att != nullptr, g);
}

// Looks for an idle statement with exactly the same text, case and blanks included, and takes it
// out of the list, so that two Instructions cannot share one. What it holds moves into this
// object, which then needs no preparation, and the empty record is deleted. On false nothing has
// changed.
bool Instruction::Reprendre()
{
    Gardee* g = nullptr;
    {
        std::lock_guard l(FEtat->VerrouGardees);
        auto& v = FEtat->Gardees;
        // The most recent first: the one a loop just handed back.
        for (auto it = v.rbegin(); it != v.rend(); ++it)
            if ((*it)->Sql == FSql) {
                g = *it;
                // A reverse iterator's base is the element after the one it shows, so the base of
                // the next one is the element itself.
                v.erase(std::next(it).base());
                break;
            }
    }
    if (!g)
        return false;
    FSqlServeur = std::move(g->SqlServeur);
    FMarqueurs = std::move(g->Marqueurs);
    FNoms = std::move(g->Noms);
    FStmt = std::exchange(g->Stmt, nullptr);
    FType = g->Type;
    FRenvoieLigneSiAffectee = g->RenvoieLigneSiAffectee;
    FMetaSortie = std::exchange(g->MetaSortie, nullptr);
    FColonnes = std::move(g->Colonnes);
    FTampon.resize(g->LongueurTampon);
    FIndexNoms = std::move(g->IndexNoms);
    // Bound values are not kept with the statement: each marker starts again as NULL.
    FValeurs.resize(FMarqueurs.size());
    delete g;
    return true;
}

// The reverse of Reprendre, called by the destructor: everything moves into a record put at the
// recent end of the list. If that goes over the limit, the oldest one leaves and is freed outside
// the lock. Two statements with the same text can both be kept.
void Instruction::Rendre()
{
    auto* g = new Gardee;
    g->Sql = FSql;
    g->SqlServeur = std::move(FSqlServeur);
    g->Marqueurs = std::exchange(FMarqueurs, {});
    g->Noms = std::move(FNoms);
    g->Stmt = std::exchange(FStmt, nullptr);
    g->Type = FType;
    g->RenvoieLigneSiAffectee = FRenvoieLigneSiAffectee;
    g->MetaSortie = std::exchange(FMetaSortie, nullptr);
    g->Colonnes = std::exchange(FColonnes, {});
    g->LongueurTampon = int(FTampon.size());
    g->IndexNoms = std::move(FIndexNoms);
    Gardee* ancienne = nullptr;
    {
        std::lock_guard l(FEtat->VerrouGardees);
        auto& v = FEtat->Gardees;
        v.push_back(g);
        if (v.size() > FEtat->MaxGardees) {
            ancienne = v.front();
            v.erase(v.begin());
        }
    }
    if (ancienne)
        EtatAttachement::Liberer(FEtat->Maitre, FEtat->Att != nullptr, ancienne);
}

// Makes FSqlServeur and one marker per « ? ». A name used twice keeps both places: « :a, :b, :a »
// gives A the positions 0 and 2, which Lier by name fills together.
void Instruction::ReleverNoms()
{
    QStringList noms;
    FSqlServeur = RemplacerParametresNommes(FSql, noms);
    for (int k = 0; k < noms.size(); ++k) {
        auto* m = new Marqueur;
        m->Nom = noms[k];
        FMarqueurs << m;
        if (!m->Nom.isEmpty())
            FNoms[m->Nom] << k;
    }
    FValeurs.resize(noms.size());
}

// An exception here leaves the constructor, so the destructor will not run: the markers have to be
// freed on the way out.
void Instruction::PreparerNeuve()
{
    try {
        Preparer();
    } catch (...) {
        qDeleteAll(FMarqueurs);
        FMarqueurs.clear();
        throw;
    }
}

Instruction::Instruction(Transaction& t, const QString& sql, ModePreparation mode)
    : FTra(&t), FEtat(t.Att().Etat()), FMode(mode), FSql(sql)
{
    // A kept statement is looked for only while attached; when there is none with this text, the
    // usual preparation follows.
    if (FMode == ModePreparation::Gardee && FEtat->Att && Reprendre()) {
        FTra->Assurer(); // as a fresh preparation would
        return;
    }
    ReleverNoms();
    PreparerNeuve();
}

// With telQuel the text goes to the engine as written, its « :name » included. The markers are
// then made in Preparer from the engine's own count and have no names, so they are bound by
// position.
Instruction::Instruction(Transaction& t, const QString& sql, bool telQuel)
    : FTra(&t), FEtat(t.Att().Etat()), FSql(sql), FTelQuel(telQuel)
{
    if (telQuel)
        FSqlServeur = sql;
    else
        ReleverNoms();
    PreparerNeuve();
}

Instruction::~Instruction()
{
    // A statement whose cursor failed to close is not handed back for reuse but freed.
    bool ferme = true;
    try {
        Fermer();
    } catch (...) {
        ferme = false;
    }
    if (FStmt && ferme && FMode == ModePreparation::Gardee && FEtat->Att) {
        Rendre();
        return;
    }
    if (FStmt) {
        if (FEtat->Att) {
            Statut st(FEtat);
            FStmt->free(&st);
            if (st.Echec())
                FStmt->release();
        } else {
            FStmt->release();
        }
    }
    if (FMetaSortie)
        FMetaSortie->release();
    qDeleteAll(FMarqueurs);
    qDeleteAll(FColonnes);
}

// Prepares FSqlServeur and reads what later runs need: the statement's type, the types of its
// markers and the place of each column in the output message. The transaction comes first, since
// the engine prepares inside one.
void Instruction::Preparer()
{
    FTra->Assurer();
    if (SurPreparation)
        SurPreparation(FSqlServeur);
    Statut st(FEtat);
    const QByteArray s = FSqlServeur.toUtf8();
    IAttachment* att = FTra->Att().Interface();
    // The flag asks for the descriptions along with the preparation, which spares trips to the
    // server for the questions that follow.
    FStmt = ZOV_FB(st, att->prepare(&st, FTra->Interface(), unsigned(s.size()), s.constData(), SQL_DIALECT_V6,
                                    IStatement::PREPARE_PREFETCH_METADATA));
    FType = ZOV_FB(st, FStmt->getType(&st));
    const Tenu<IMessageMetadata> entree(ZOV_FB(st, FStmt->getInputMetadata(&st)));
    const unsigned nbEntree = ZOV_FB(st, entree->getCount(&st));
    if (FTelQuel) {
        for (unsigned k = 0; k < nbEntree; ++k)
            FMarqueurs << new Marqueur;
        FValeurs.resize(int(nbEntree));
    }
    // The markers found in the text must match the engine's one for one, or values would be bound
    // to the wrong places.
    if (int(nbEntree) != FMarqueurs.size())
        throw EPilote(QStringLiteral("Nombre de paramètres inattendu dans : %1").arg(FSql));
    for (unsigned k = 0; k < nbEntree; ++k) {
        FMarqueurs[int(k)]->TypeDecrit = ZOV_FB(st, entree->getType(&st, k));
        FMarqueurs[int(k)]->SousTypeDecrit = ZOV_FB(st, entree->getSubType(&st, k));
        FMarqueurs[int(k)]->LongueurDecrite = ZOV_FB(st, entree->getLength(&st, k));
    }
    FMetaSortie = ZOV_FB(st, FStmt->getOutputMetadata(&st));
    const unsigned nb = ZOV_FB(st, FMetaSortie->getCount(&st));
    for (unsigned k = 0; k < nb; ++k) {
        auto* c = new Colonne;
        FColonnes << c;
        const char* alias = ZOV_FB(st, FMetaSortie->getAlias(&st, k));
        const char* champ = ZOV_FB(st, FMetaSortie->getField(&st, k));
        c->Nom = QString::fromUtf8(alias && *alias ? alias : champ);
        c->Type = ZOV_FB(st, FMetaSortie->getType(&st, k));
        c->SousType = ZOV_FB(st, FMetaSortie->getSubType(&st, k));
        c->Echelle = ZOV_FB(st, FMetaSortie->getScale(&st, k));
        c->Longueur = ZOV_FB(st, FMetaSortie->getLength(&st, k));
        c->Jeu = ZOV_FB(st, FMetaSortie->getCharSet(&st, k));
        c->Decalage = ZOV_FB(st, FMetaSortie->getOffset(&st, k));
        c->DecalageNull = ZOV_FB(st, FMetaSortie->getNullOffset(&st, k));
    }
    // Room for one row, laid out as FMetaSortie says; each fetch writes over the one before.
    FTampon.resize(int(ZOV_FB(st, FMetaSortie->getMessageLength(&st))));
    // The first word decides because FType may not tell: the engine can describe an « UPDATE ...
    // RETURNING » as a procedure call. Lancer uses the answer to ignore the output of a statement
    // that affected nothing.
    const QString mot = PremierMot(FSqlServeur);
    FRenvoieLigneSiAffectee = mot == QLatin1String("UPDATE") || mot == QLatin1String("DELETE")
        || mot == QLatin1String("INSERT") || mot == QLatin1String("MERGE");
}

// Moves the prepared statement to another transaction of the same attachment, with no new
// preparation. The cursor is closed while FTra is still the old transaction, whose generation
// Fermer compares.
void Instruction::Utiliser(Transaction& t)
{
    if (&t.Att() != &FTra->Att())
        throw EPilote(QStringLiteral("Une instruction ne change pas de base de données."));
    Fermer();
    FTra = &t;
}

// Each name once, in the order of first appearance; markers written « ? » have no name and are
// skipped.
QStringList Instruction::NomsParametres() const
{
    QStringList l;
    for (auto* m : FMarqueurs)
        if (!m->Nom.isEmpty() && !l.contains(m->Nom))
            l << m->Nom;
    return l;
}

bool Instruction::AParametre(const QString& nom) const { return FNoms.contains(nom.toUpper()); }

void Instruction::Lier(int position, const QVariant& valeur)
{
    // Positions count from 0; the message shows them from 1.
    if (position < 0 || position >= FValeurs.size())
        throw EPilote(QStringLiteral("Paramètre %1 hors limites dans : %2").arg(position + 1).arg(FSql));
    FValeurs[position] = valeur;
}

// The name is given without its colon, in capitals or not, and every place where it stands gets
// the value.
void Instruction::Lier(const QString& nom, const QVariant& valeur)
{
    auto it = FNoms.constFind(nom.toUpper());
    if (it == FNoms.constEnd())
        throw EPilote(QStringLiteral("Paramètre inconnu : %1").arg(nom));
    for (int k : it.value())
        FValeurs[k] = valeur;
}

// Fills from the first marker on. Extra values are ignored, and markers past the end of the list
// keep what they had.
void Instruction::LierPositions(const QVariantList& valeurs)
{
    for (int k = 0; k < valeurs.size() && k < FValeurs.size(); ++k)
        FValeurs[k] = valeurs[k];
}

void Instruction::EffacerParametres()
{
    // An invalid QVariant is sent as NULL.
    for (auto& v : FValeurs)
        v = QVariant();
}

bool Instruction::EstSelection() const { return FType == isc_info_sql_stmt_select || FType == isc_info_sql_stmt_select_for_upd; }

// Goes by the type the engine gave at the preparation: a procedure call counts as a write,
// whatever the procedure does.
bool Instruction::Ecrit() const
{
    switch (FType) {
    case isc_info_sql_stmt_insert:
    case isc_info_sql_stmt_update:
    case isc_info_sql_stmt_delete:
    case isc_info_sql_stmt_exec_procedure:
    case isc_info_sql_stmt_ddl:
    case isc_info_sql_stmt_set_generator: return true;
    default: return false;
    }
}

namespace {

bool EstNullVariant(const QVariant& v) { return !v.isValid() || v.isNull(); }

// ISC_TIMESTAMP parts of a day count.
void VersIsc(double jours, ISC_DATE& d, ISC_TIME& t)
{
    // The time part is positive on both sides of zero: 1.5 is day 1 at noon, and -1.25 is day -1
    // at 06:00, not day -2 at 18:00. Hence floor for positive counts and trunc for negative ones:
    // -1.25 gives the date 15017 and the time 216,000,000.
    double j = std::floor(jours);
    double fraction = std::fabs(jours - std::trunc(jours));
    if (jours < 0)
        j = std::trunc(jours);
    qint64 u = qint64(std::llround(fraction * UnitesParJour));
    qint64 jj = qint64(j);
    // Rounding can reach a full day: 1.99999999999 gives 864,000,000 units, which become day 2 at
    // time 0.
    if (u >= qint64(UnitesParJour)) {
        u -= qint64(UnitesParJour);
        ++jj;
    }
    d = ISC_DATE(jj + DecalageJours);
    t = ISC_TIME(u);
}

// The way back from VersIsc: below day 0 the fraction is taken away instead of added, so day -1 at
// 06:00 gives -1.25 again.
DateHeure DepuisIsc(ISC_DATE d, ISC_TIME t)
{
    const double j = double(d) - DecalageJours;
    const double f = double(t) / UnitesParJour;
    return DateHeure(j >= 0 ? j + f : j - f);
}

} // namespace

// The three steps of Executer: the input message's layout for the values
// bound, the values written into it, and the run.
struct Instruction::Etapes {
    // Each value is described with its own type; the engine converts it to
    // the parameter's, as for a literal. None without parameters.
    static Tenu<IMessageMetadata> Decrire(Instruction& i, Statut& st)
    {
        if (i.FMarqueurs.isEmpty())
            return {};
        Tenu<IMetadataBuilder> b;
        {
            const Tenu<IMessageMetadata> decrit(ZOV_FB(st, i.FStmt->getInputMetadata(&st)));
            b = Tenu<IMetadataBuilder>(ZOV_FB(st, decrit->getBuilder(&st)));
        }
        for (int k = 0; k < i.FMarqueurs.size(); ++k) {
            const QVariant& v = i.FValeurs[k];
            const Marqueur* m = i.FMarqueurs[k];
            const unsigned uk = unsigned(k);
            // The builder started from the engine's own description, so a NULL keeps it as it
            // stands; Lier will only set its flag.
            if (EstNullVariant(v))
                continue;
            const int id = v.metaType().id();
            const bool versBlob = m->TypeDecrit == SQL_BLOB;
            if (id == QMetaType::Bool) {
                b->setType(&st, uk, SQL_BOOLEAN);
                b->setLength(&st, uk, 1);
                b->setScale(&st, uk, 0);
            } else if (id == QMetaType::Int || id == QMetaType::Short || id == QMetaType::UShort
                       || id == QMetaType::Char || id == QMetaType::SChar || id == QMetaType::UChar) {
                b->setType(&st, uk, SQL_LONG);
                b->setLength(&st, uk, 4);
                b->setScale(&st, uk, 0);
            } else if (id == QMetaType::UInt || id == QMetaType::LongLong || id == QMetaType::ULongLong
                       || id == QMetaType::Long || id == QMetaType::ULong) {
                // Eight bytes for the 32-bit unsigned type too, as the upper half of its range
                // does not fit the signed SQL_LONG.
                b->setType(&st, uk, SQL_INT64);
                b->setLength(&st, uk, 8);
                b->setScale(&st, uk, 0);
            } else if (id == QMetaType::Double || id == QMetaType::Float) {
                b->setType(&st, uk, SQL_DOUBLE);
                b->setLength(&st, uk, 8);
                b->setScale(&st, uk, 0);
            } else if (id == qMetaTypeId<Monnaie>()) {
                // An amount travels as an exact integer of ten-thousandths with the scale to
                // match: 12.34 is 123400 at scale -4.
                b->setType(&st, uk, SQL_INT64);
                b->setLength(&st, uk, 8);
                b->setScale(&st, uk, -4);
            } else if (id == QMetaType::QDate) {
                b->setType(&st, uk, SQL_TYPE_DATE);
                b->setLength(&st, uk, 4);
                b->setScale(&st, uk, 0);
            } else if (id == QMetaType::QDateTime || id == qMetaTypeId<DateHeure>()) {
                b->setType(&st, uk, SQL_TIMESTAMP);
                b->setLength(&st, uk, 8);
                b->setScale(&st, uk, 0);
            } else if (id == QMetaType::QTime) {
                b->setType(&st, uk, SQL_TYPE_TIME);
                b->setLength(&st, uk, 4);
                b->setScale(&st, uk, 0);
            } else if (versBlob) {
                // Numbers and dates were taken by the branches above. Subtype 0 is binary and 1 is
                // text; the 8 bytes are the blob's identifier, not its contents.
                b->setType(&st, uk, SQL_BLOB);
                b->setSubType(&st, uk, id == QMetaType::QByteArray ? 0 : 1);
                b->setLength(&st, uk, 8);
                b->setScale(&st, uk, 0);
            } else {
                const qsizetype octets = id == QMetaType::QByteArray ? v.toByteArray().size()
                                                                     : v.toString().toUtf8().size();
                // The limit is on the bytes of the UTF-8 form, not on characters: 20,000 letters «
                // é » take 40,000 bytes and are refused.
                if (octets > 32765)
                    throw EPilote(QStringLiteral("Texte trop long pour un paramètre (%1 octets).").arg(octets));
                // Rounded up so that repeated runs keep one layout.
                unsigned longueur = std::max<unsigned>(unsigned(octets), EstTexte(m->TypeDecrit) ? m->LongueurDecrite : 0);
                // For a parameter described as text of 80 bytes, « abc » is declared with 80; for
                // another type, with its own 3. An empty text is declared with 1.
                longueur = std::min<unsigned>(32765, std::max<unsigned>(1, longueur));
                b->setType(&st, uk, SQL_VARYING);
                b->setLength(&st, uk, longueur);
                // Character set 1 is OCTETS, raw bytes, and 4 is UTF8.
                b->setCharSet(&st, uk, id == QMetaType::QByteArray ? 1 : 4);
                b->setScale(&st, uk, 0);
            }
            // The setters above report only through st, so one check here covers those of this
            // value.
            st.Verifier();
        }
        return Tenu<IMessageMetadata>(ZOV_FB(st, b->getMetadata(&st)));
    }

    // Writes the values into a message with the layout Decrire made, so FValeurs must not change
    // between the two. A blob parameter calls the server on the way. Without parameters the
    // message is empty and Lancer passes a null pointer.
    static QByteArray Lier(Instruction& i, Statut& st, IMessageMetadata* meta)
    {
        QByteArray entree;
        if (!meta)
            return entree;
        entree.fill(0, int(ZOV_FB(st, meta->getMessageLength(&st))));
        auto* base = reinterpret_cast<unsigned char*>(entree.data());
        for (int k = 0; k < i.FMarqueurs.size(); ++k) {
            const unsigned uk = unsigned(k);
            const QVariant& v = i.FValeurs[k];
            auto* nul = reinterpret_cast<short*>(base + ZOV_FB(st, meta->getNullOffset(&st, uk)));
            unsigned char* p = base + ZOV_FB(st, meta->getOffset(&st, uk));
            // A flag of -1 means NULL; the bytes of the value stay at zero.
            if (EstNullVariant(v)) {
                *nul = -1;
                continue;
            }
            *nul = 0;
            const unsigned type = ZOV_FB(st, meta->getType(&st, uk));
            switch (type) {
            case SQL_BOOLEAN: *p = v.toBool() ? 1 : 0; break;
            case SQL_LONG: {
                const qint32 x = v.toInt();
                std::memcpy(p, &x, 4);
                break;
            }
            case SQL_INT64: {
                // An unsigned value above 9223372036854775807 would turn negative in the column's
                // type, so it is refused.
                const qint64 x = v.metaType().id() == qMetaTypeId<Monnaie>() ? v.value<Monnaie>().Unites()
                    : v.metaType().id() == QMetaType::ULongLong
                        ? (v.toULongLong() > quint64(std::numeric_limits<qint64>::max())
                               ? throw EPilote(QStringLiteral("Entier trop grand pour la base."))
                               : qint64(v.toULongLong()))
                        : v.toLongLong();
                std::memcpy(p, &x, 8);
                break;
            }
            case SQL_DOUBLE: {
                const double x = v.toDouble();
                std::memcpy(p, &x, 8);
                break;
            }
            case SQL_TYPE_DATE: {
                const ISC_DATE d = ISC_DATE(DateHeure::Depuis(v.toDate()).Jours() + DecalageJours);
                std::memcpy(p, &d, 4);
                break;
            }
            case SQL_TYPE_TIME: {
                // From milliseconds to ten-thousandths of a second: 01:00 is 3,600,000 ms and
                // becomes 36,000,000.
                const ISC_TIME t = ISC_TIME(qint64(v.toTime().msecsSinceStartOfDay()) * 10);
                std::memcpy(p, &t, 4);
                break;
            }
            case SQL_TIMESTAMP: {
                const DateHeure dh = v.metaType().id() == qMetaTypeId<DateHeure>() ? v.value<DateHeure>()
                                                                                    : DateHeure::Depuis(v.toDateTime());
                ISC_TIMESTAMP ts;
                VersIsc(dh.Jours(), ts.timestamp_date, ts.timestamp_time);
                std::memcpy(p, &ts, 8);
                break;
            }
            case SQL_BLOB: {
                const QByteArray d = v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
                // The contents go to the server now, in the current transaction; only the blob's
                // identifier is written at p.
                i.EcrireBlob(d, p);
                break;
            }
            case SQL_VARYING: {
                const QByteArray d = v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
                // Fits in 16 bits, as Decrire has refused anything over 32765 bytes. The length
                // goes first, then the bytes, with no closing zero.
                const unsigned short n = static_cast<unsigned short>(d.size());
                std::memcpy(p, &n, 2);
                std::memcpy(p + 2, d.constData(), n);
                break;
            }
            default:
                break;
            }
        }
        return entree;
    }

    // A SELECT opens a cursor for Suivante to read. Anything else runs to its end here, and its
    // one possible row of output lands straight in FTampon.
    static void Lancer(Instruction& i, Statut& st, IMessageMetadata* meta, const QByteArray& entree)
    {
        const auto* in = entree.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(entree.constData());
        if (i.EstSelection()) {
            i.FCurseur = ZOV_FB(st, i.FStmt->openCursor(&st, i.FTra->Interface(), meta, const_cast<unsigned char*>(in),
                                                        i.FMetaSortie, 0));
            // Kept so that Suivante and Fermer can tell whether the transaction that opened the
            // cursor is still the current one.
            i.FGenCurseur = i.FTra->Generation();
            // For a SELECT this counts the rows fetched so far, in Suivante; for the others it is
            // the engine's figure.
            i.FAffectees = 0;
            i.FLigneUnique = false;
        } else {
            const bool sortie = !i.FColonnes.isEmpty();
            ZOV_FB(st, i.FStmt->execute(&st, i.FTra->Interface(), meta, const_cast<unsigned char*>(in),
                                        sortie ? i.FMetaSortie : nullptr, sortie ? i.FTampon.data() : nullptr));
            i.FAffectees = qint64(ZOV_FB(st, i.FStmt->getAffectedRecords(&st)));
            // An UPDATE ... RETURNING that matched nothing still hands back a
            // row of NULLs: no row came back when nothing was affected.
            i.FLigneUnique = sortie && (!i.FRenvoieLigneSiAffectee || i.FAffectees > 0);
            i.FUniqueLue = false;
        }
    }
};

// Runs the statement with the values bound, as often as needed on one preparation. An open cursor
// is closed first, and the transaction is made ready before the values are written, since a blob
// parameter is created in it. No row is current until Suivante is called.
void Instruction::Executer()
{
    Fermer();
    FTra->Assurer();
    if (FType == isc_info_sql_stmt_ddl)
        FEtat->LibererGardees(); // none may hold on to what it changes
    Statut st(FEtat);
    const Tenu<IMessageMetadata> meta = Etapes::Decrire(*this, st);
    const QByteArray entree = Etapes::Lier(*this, st, meta.get());
    Etapes::Lancer(*this, st, meta.get(), entree);
    FLigne = false;
}

// Runs with no input message at all: FValeurs is not read.
void Instruction::ExecuterSansParametres()
{
    Fermer();
    FTra->Assurer();
    Statut st(FEtat);
    Etapes::Lancer(*this, st, nullptr, QByteArray());
    FLigne = false;
}

// Goes to the next row and tells whether there is one. The row lies in FTampon, where Champ reads
// it, so a Champ taken earlier shows the new row after this call. Reaching the end of a cursor
// closes it.
bool Instruction::Suivante()
{
    if (FCurseur) {
        if (FTra->Generation() != FGenCurseur || !FEtat->Att) {
            // The transaction ended: the engine closed the cursor with it.
            FCurseur->release();
            FCurseur = nullptr;
            FLigne = false;
            return false;
        }
        Statut st(FEtat);
        const int r = FCurseur->fetchNext(&st, FTampon.data());
        st.Verifier();
        FLigne = r == IStatus::RESULT_OK;
        if (FLigne)
            ++FAffectees;
        else
            Fermer();
        return FLigne;
    }
    // Without a cursor, the row was already written by Executer: it is handed out once, and the
    // next call answers false.
    if (FLigneUnique && !FUniqueLue) {
        FUniqueLue = true;
        FLigne = true;
        return true;
    }
    FLigne = false;
    return false;
}

// FCurseur is emptied first, so the object has no cursor left even if the close raises. The engine
// is asked to close it only while the transaction that opened it is still running; otherwise the
// interface is just released on the client side.
void Instruction::Fermer()
{
    if (!FCurseur)
        return;
    Tenu<IResultSet> c(std::exchange(FCurseur, nullptr));
    if (FEtat->Att && FTra->Generation() == FGenCurseur && FTra->Interface()) {
        Statut st(FEtat);
        Terminer(c, st, [&](IResultSet* r) { r->close(&st); });
    }
}

int Instruction::NbChamps() const { return int(FColonnes.size()); }

// The engine's access plan as text; detaille asks for the longer, explained form. Empty without a
// statement.
QString Instruction::Plan(bool detaille) const
{
    if (!FStmt)
        return {};
    Statut st(FEtat);
    const char* plan = ZOV_FB(st, FStmt->getPlan(&st, detaille));
    return plan ? QString::fromUtf8(plan).trimmed() : QString();
}

QString Instruction::NomChamp(int i) const
{
    Verifier(i);
    return FColonnes[i]->Nom;
}

// The index is built at the first lookup and stays with a kept statement. It is filled from the
// last column back, so that the first one wins for a repeated name: in « SELECT A.ID, B.ID », ID
// gives 0. An unknown name gives -1.
int Instruction::IndexChamp(const QString& nom) const
{
    if (FIndexNoms.isEmpty()) {
        for (int k = int(FColonnes.size()) - 1; k >= 0; --k)
            FIndexNoms.insert(FColonnes[k]->Nom.toUpper(), k);
    }
    // Names are nearly always asked as the statement writes them, in capitals:
    // looked up as given before an upper-cased copy is made.
    if (const auto i = FIndexNoms.constFind(nom); i != FIndexNoms.cend())
        return *i;
    return FIndexNoms.value(nom.toUpper(), -1);
}

void Instruction::Verifier(int i) const
{
    if (i < 0 || i >= FColonnes.size())
        throw EPilote(QStringLiteral("Colonne %1 hors limites.").arg(i + 1));
}

// Columns count from 0. The Champ holds only a pointer to this object and the index, so it must
// not outlive the Instruction.
Champ Instruction::operator[](int i) const
{
    Verifier(i);
    return Champ(this, i);
}

Champ Instruction::operator[](const QString& nom) const
{
    const int i = IndexChamp(nom);
    if (i < 0)
        throw EPilote(QStringLiteral("Champ inconnu : %1").arg(nom));
    return Champ(this, i);
}

// Reads the contents behind the 8-byte identifier found in the row. The transaction must still be
// open, as the row itself holds none of the contents.
void Instruction::LireBlob(const unsigned char* id, QByteArray& sortie) const
{
    sortie.clear();
    Statut st(FEtat);
    ISC_QUAD q;
    std::memcpy(&q, id, sizeof q);
    Tenu<IBlob> blob(ZOV_FB(st, FTra->Att().Interface()->openBlob(&st, FTra->Interface(), &q, 0, nullptr)));
    char tampon[32768];
    for (;;) {
        unsigned lu = 0;
        // RESULT_SEGMENT means that the segment is longer than the buffer and goes on in the next
        // call, so its bytes count as much as those of RESULT_OK. Any other answer that is not an
        // error ends the blob.
        const int r = blob->getSegment(&st, sizeof tampon, tampon, &lu);
        st.Verifier();
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
            sortie.append(tampon, int(lu));
        else
            break;
    }
    Terminer(blob, st, [&](IBlob* b) { b->close(&st); });
}

// Creates a blob, fills it in pieces and gives back its identifier, copied to id only once the
// close has succeeded. 70,000 bytes go as 32,768, 32,768 and 4,464; empty data makes an empty
// blob.
void Instruction::EcrireBlob(const QByteArray& donnees, unsigned char* id)
{
    Statut st(FEtat);
    ISC_QUAD q;
    Tenu<IBlob> blob(ZOV_FB(st, FTra->Att().Interface()->createBlob(&st, FTra->Interface(), &q, 0, nullptr)));
    for (qsizetype k = 0; k < donnees.size(); k += 32768) {
        const unsigned n = unsigned(std::min<qsizetype>(32768, donnees.size() - k));
        blob->putSegment(&st, n, donnees.constData() + k);
        if (st.Echec()) {
            // A second status for the cancel, so that the error of putSegment is still in st to be
            // raised.
            Statut st2(FEtat);
            Terminer(blob, st2, [&](IBlob* b) { b->cancel(&st2); });
            st.Verifier();
        }
    }
    Terminer(blob, st, [&](IBlob* b) { b->close(&st); });
    st.Verifier();
    std::memcpy(id, &q, sizeof q);
}

// ---------------------------------------------------------------------------
// Values

namespace {

// n must be 18 at most: 10 to the 19th does not fit in a qint64.
qint64 Puissance10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Integer value at scale 0, rounded half away from zero.
qint64 SansEchelle(qint64 v, int echelle)
{
    if (echelle >= 0)
        return v * Puissance10(echelle);
    // The division cuts toward zero and the remainder has the sign of v. At scale -2, 12350 gives
    // 123 and 50, so 124; -12350 gives -123 and -50, so -124; 12349 stays 123.
    const qint64 p = Puissance10(-echelle);
    const qint64 q = v / p;
    const qint64 r = v % p;
    if (r * 2 >= p)
        return q + 1;
    if (r * 2 <= -p)
        return q - 1;
    return q;
}

// Works on the digits of the integer, with no passage through a double. For -5 at scale -2, « 5 »
// is padded to « 005 », cut into « 0 » and « 05 », and gives « -0.05 ».
QString TexteEchelle(qint64 v, int echelle)
{
    if (echelle >= 0)
        return QString::number(v * Puissance10(echelle));
    const bool neg = v < 0;
    QString c = QString::number(neg ? -(v + 0) : v);
    if (neg && c.startsWith(u'-'))
        c.remove(0, 1);
    const int places = -echelle;
    // One digit more than the decimal places, so that something stands before the point.
    while (c.size() <= places)
        c.prepend(u'0');
    QString t = c.left(c.size() - places) + u'.' + c.right(places);
    return neg ? u'-' + t : t;
}

} // namespace

namespace {
struct Brut {
    const unsigned char* P;
    unsigned Type;
    int Echelle;
};
} // namespace

// The value readers call this first, so it is also their check for a current row: before the first
// Suivante, or once it has answered false, it raises EPilote. Any flag other than 0 means NULL.
bool Champ::EstNull() const
{
    const auto* c = FInstr->FColonnes[FIndex];
    if (!FInstr->FLigne)
        throw EPilote(QStringLiteral("Aucune ligne courante pour lire %1.").arg(c->Nom));
    const auto* base = reinterpret_cast<const unsigned char*>(FInstr->FTampon.constData());
    return *reinterpret_cast<const short*>(base + c->DecalageNull) != 0;
}

QString Champ::Nom() const { return FInstr ? FInstr->FColonnes[FIndex]->Nom : QString(); }

// Picks the reader from the column's own type, so the QVariant holds a date, a number, a text or
// bytes as the column does. NULL gives an invalid QVariant.
QVariant Champ::Valeur() const
{
    if (EstNull())
        return {};
    const auto* c = FInstr->FColonnes[FIndex];
    const auto* p = reinterpret_cast<const unsigned char*>(FInstr->FTampon.constData()) + c->Decalage;
    switch (c->Type) {
    case SQL_TEXT:
    case SQL_VARYING:
        // Character set 1 is OCTETS: bytes that are not to be decoded as text.
        if (c->Jeu == 1)
            return Octets();
        return Texte();
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (c->Echelle == 0) {
            if (c->Type == SQL_INT64)
                return Entier64();
            return Entier();
        }
        // Up to four decimals fit the amount type exactly. With more, as in a NUMERIC(18,6), a
        // double is returned.
        if (c->Echelle >= -4)
            return QVariant::fromValue(Devise());
        return Double();
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Double();
    case SQL_TYPE_DATE:
        return Date().VersDate();
    case SQL_TIMESTAMP:
        return Date().VersDateHeure();
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, p, 4);
        // From ten-thousandths of a second to milliseconds; the last digit is dropped.
        return QTime::fromMSecsSinceStartOfDay(int(t / 10));
    }
    case SQL_BOOLEAN:
        return Booleen();
    case SQL_BLOB:
        if (c->SousType == 1)
            return Texte();
        return Octets();
    default:
        return Texte();
    }
}

namespace {

// Reads the raw value as an exact decimal (value, scale) when it is numeric.
bool LireNumerique(unsigned type, int echelle, const unsigned char* p, qint64& v, int& e)
{
    // When the answer is false, v has not been set and must not be read.
    e = echelle;
    switch (type) {
    case SQL_SHORT: {
        qint16 x;
        std::memcpy(&x, p, 2);
        v = x;
        return true;
    }
    case SQL_LONG: {
        qint32 x;
        std::memcpy(&x, p, 4);
        v = x;
        return true;
    }
    case SQL_INT64: {
        qint64 x;
        std::memcpy(&x, p, 8);
        v = x;
        return true;
    }
    case SQL_BOOLEAN:
        v = *p ? 1 : 0;
        e = 0;
        return true;
    default:
        return false;
    }
}

bool LireDouble(unsigned type, const unsigned char* p, double& d)
{
    if (type == SQL_FLOAT) {
        float f;
        std::memcpy(&f, p, 4);
        d = f;
        return true;
    }
    if (type == SQL_DOUBLE || type == SQL_D_FLOAT) {
        std::memcpy(&d, p, 8);
        return true;
    }
    return false;
}

} // namespace

// A number is true when it is not zero, whatever its scale: 0.01 is true. A text is compared in
// capitals with the two lists, a blank one being false, and one found in neither raises EPilote.
// defaut serves for NULL only.
bool Champ::Booleen(bool defaut) const
{
    if (EstNull())
        return defaut;
    const auto* c = FInstr->FColonnes[FIndex];
    const auto* p = reinterpret_cast<const unsigned char*>(FInstr->FTampon.constData()) + c->Decalage;
    qint64 v;
    int e;
    if (LireNumerique(c->Type, c->Echelle, p, v, e))
        return v != 0;
    double d;
    if (LireDouble(c->Type, p, d))
        return d != 0;
    const QString t = Texte().trimmed().toUpper();
    if (t == QLatin1String("TRUE") || t == QLatin1String("1") || t == QLatin1String("OUI") || t == QLatin1String("O")
        || t == QLatin1String("T") || t == QLatin1String("Y"))
        return true;
    if (t == QLatin1String("FALSE") || t == QLatin1String("0") || t == QLatin1String("NON") || t == QLatin1String("N")
        || t == QLatin1String("F") || t.isEmpty())
        return false;
    throw EPilote(QStringLiteral("« %1 » n'est pas une valeur booléenne (%2).").arg(t, c->Nom));
}

// Decimals are rounded, not cut: 2.5 gives 3 and -2.5 gives -3. A text is tried as an integer,
// then as an amount that is rounded the same way; if both fail, EPilote is raised.
qint64 Champ::Entier64(qint64 defaut) const
{
    if (EstNull())
        return defaut;
    const auto* c = FInstr->FColonnes[FIndex];
    const auto* p = reinterpret_cast<const unsigned char*>(FInstr->FTampon.constData()) + c->Decalage;
    qint64 v;
    int e;
    if (LireNumerique(c->Type, c->Echelle, p, v, e))
        return SansEchelle(v, e);
    double d;
    if (LireDouble(c->Type, p, d)) {
        // Stops a little short of 2 to the 63rd, because llround has no defined result for a value
        // that does not fit.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
            throw EPilote(QStringLiteral("Valeur hors des entiers (%1).").arg(c->Nom));
        return qint64(std::llround(d));
    }
    bool ok = false;
    const QString t = Texte().trimmed();
    const qint64 r = t.toLongLong(&ok);
    if (ok)
        return r;
    Monnaie m;
    if (Monnaie::Lire(t, m))
        return SansEchelle(m.Unites(), -4);
    throw EPilote(QStringLiteral("« %1 » n'est pas un nombre entier (%2).").arg(t, c->Nom));
}

int Champ::Entier(int defaut) const
{
    if (EstNull())
        return defaut;
    const qint64 v = Entier64();
    // Refused rather than wrapped: 3,000,000,000 raises EPilote.
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        throw EPilote(QStringLiteral("Valeur hors des entiers 32 bits (%1).").arg(FInstr->FColonnes[FIndex]->Nom));
    return int(v);
}

double Champ::Double(double defaut) const
{
    if (EstNull())
        return defaut;
    const auto* c = FInstr->FColonnes[FIndex];
    const auto* p = reinterpret_cast<const unsigned char*>(FInstr->FTampon.constData()) + c->Decalage;
    double d;
    if (LireDouble(c->Type, p, d))
        return d;
    qint64 v;
    int e;
    if (LireNumerique(c->Type, c->Echelle, p, v, e)) {
        if (e == 0)
            return double(v);
        // Both exact doubles: the quotient is the double nearest the decimal
        // value, as reading its text would give.
        static constexpr double Puissances[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
                                                1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
        if (e < 0 && e >= -18 && v > -(qint64(1) << 53) && v < (qint64(1) << 53))
            return double(v) / Puissances[-e];
        // Past 53 bits, v would already be rounded before the division, so the decimal text is
        // converted instead.
        return TexteEchelle(v, e).toDouble();
    }
    bool ok = false;
    const double r = Texte().trimmed().toDouble(&ok);
    if (!ok)
        throw EPilote(QStringLiteral("« %1 » n'est pas un nombre (%2).").arg(Texte(), c->Nom));
    return r;
}

// An exact number goes by its integer and scale, without a double in between. A text is read as an
// amount first and as a double only if that fails.
Monnaie Champ::Devise(Monnaie defaut) const
{
    if (EstNull())
        return defaut;
    const auto* c = FInstr->FColonnes[FIndex];
    const auto* p = reinterpret_cast<const unsigned char*>(FInstr->FTampon.constData()) + c->Decalage;
    qint64 v;
    int e;
    if (LireNumerique(c->Type, c->Echelle, p, v, e))
        return Monnaie::DepuisEchelle(v, e);
    double d;
    if (LireDouble(c->Type, p, d))
        return Monnaie::DepuisDouble(d);
    Monnaie m;
    if (Monnaie::Lire(Texte(), m))
        return m;
    bool ok = false;
    d = Texte().trimmed().toDouble(&ok);
    if (ok)
        return Monnaie::DepuisDouble(d);
    throw EPilote(QStringLiteral("« %1 » n'est pas un montant (%2).").arg(Texte(), c->Nom));
}

// Texts and blobs come as stored, so a CHAR keeps its padding blanks, unlike in Texte. Other types
// give their text in UTF-8.
QByteArray Champ::Octets() const
{
    if (EstNull())
        return {};
    const auto* c = FInstr->FColonnes[FIndex];
    const auto* p = reinterpret_cast<const unsigned char*>(FInstr->FTampon.constData()) + c->Decalage;
    if (c->Type == SQL_BLOB) {
        QByteArray b;
        FInstr->LireBlob(p, b);
        return b;
    }
    if (c->Type == SQL_VARYING) {
        unsigned short n;
        std::memcpy(&n, p, 2);
        return QByteArray(reinterpret_cast<const char*>(p + 2), n);
    }
    if (c->Type == SQL_TEXT)
        return QByteArray(reinterpret_cast<const char*>(p), int(c->Longueur));
    return Texte().toUtf8();
}

// The readers of numbers and dates fall back on this one when the column holds text. Trailing
// blanks are taken off a CHAR but stay in a VARCHAR, where they were written on purpose or not at
// all.
QString Champ::Texte(const QString& defaut) const
{
    if (EstNull())
        return defaut;
    const auto* c = FInstr->FColonnes[FIndex];
    const auto* p = reinterpret_cast<const unsigned char*>(FInstr->FTampon.constData()) + c->Decalage;
    switch (c->Type) {
    case SQL_VARYING: {
        unsigned short n;
        std::memcpy(&n, p, 2);
        return QString::fromUtf8(reinterpret_cast<const char*>(p + 2), n);
    }
    case SQL_TEXT: {
        // A CHAR(n) holds up to 4n bytes in UTF-8, padded with blanks.
        qsizetype n = c->Longueur;
        while (n > 0 && p[n - 1] == ' ')
            --n;
        return QString::fromUtf8(reinterpret_cast<const char*>(p), n);
    }
    case SQL_BLOB: {
        QByteArray b;
        FInstr->LireBlob(p, b);
        return QString::fromUtf8(b);
    }
    case SQL_TYPE_DATE:
        return Date().VersDate().toString(QStringLiteral("yyyy-MM-dd"));
    case SQL_TIMESTAMP:
        return Date().VersDateHeure().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, p, 4);
        return QTime::fromMSecsSinceStartOfDay(int(t / 10)).toString(QStringLiteral("HH:mm:ss"));
    }
    case SQL_BOOLEAN:
        return *p ? QStringLiteral("True") : QStringLiteral("False");
    default: {
        qint64 v;
        int e;
        if (LireNumerique(c->Type, c->Echelle, p, v, e))
            return TexteEchelle(v, e);
        double d;
        // Fifteen significant digits leave out the rounding noise of a double: 0.1 + 0.2 prints as
        // 0.3.
        if (LireDouble(c->Type, p, d))
            return QString::number(d, 'g', 15);
        return {};
    }
    }
}

// A time alone falls on day 0 as a fraction: 06:00 is 216,000,000 units, so 0.25. A double is
// taken as a day count. A text is tried as an ISO date and time, then with a blank between the
// two, then as a date alone, and raises EPilote if none fits.
DateHeure Champ::Date() const
{
    if (EstNull())
        return {};
    const auto* c = FInstr->FColonnes[FIndex];
    const auto* p = reinterpret_cast<const unsigned char*>(FInstr->FTampon.constData()) + c->Decalage;
    switch (c->Type) {
    case SQL_TYPE_DATE: {
        ISC_DATE d;
        std::memcpy(&d, p, 4);
        return DepuisIsc(d, 0);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, p, 8);
        return DepuisIsc(ts.timestamp_date, ts.timestamp_time);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, p, 4);
        return DateHeure(double(t) / UnitesParJour);
    }
    default: {
        double d;
        if (LireDouble(c->Type, p, d))
            return DateHeure(d);
        const QString t = Texte().trimmed();
        QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
        if (dt.isValid())
            return DateHeure::Depuis(dt);
        dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (dt.isValid())
            return DateHeure::Depuis(dt);
        const QDate jour = QDate::fromString(t, Qt::ISODate);
        if (jour.isValid())
            return DateHeure::Depuis(jour);
        throw EPilote(QStringLiteral("« %1 » n'est pas une date (%2).").arg(t, c->Nom));
    }
    }
}

// ---------------------------------------------------------------------------
// Events

namespace {

class RappelEvenement;

} // namespace

// What a listener shares between threads: the one that made it, the client's, which delivers
// through RappelEvenement, and Fil, which runs Boucle. Verrou guards the delivery and the flags.
// Tampon, Comptes and File belong to Fil while it runs, and are touched by others only before it
// starts or after it has ended.
struct Evenements::Interne {
    std::shared_ptr<EtatAttachement> Etat;
    QStringList Noms;
    Rappel Rappel_;
    QByteArray Tampon;   // the event parameter block as last queued
    QByteArray Resultat; // as last delivered
    QHash<QByteArray, quint32> Comptes; // last count seen per name
    std::mutex Verrou;
    std::condition_variable Signal;
    bool Livre = false;
    bool Arret = false;
    // The first delivery only sets the baseline: it carries the counts the engine already had, not
    // new events.
    bool Premier = true;
    bool Perdu = false; // the client gave up the link: the server is gone
    IEvents* File = nullptr;
    RappelEvenement* Appel = nullptr;
    std::thread Fil;

    void Queue();
    void Boucle();
    void Arreter();
};

namespace {

// The listener whose own call on its events (a request let go, a cancel,
// a queueing) the calling thread is inside: the client hands the empty
// delivery of a request let go back on that same thread, never on its own.
thread_local const Evenements::Interne* tAppelEvenements = nullptr;

// Marks the calling thread for as long as it lives, then puts the former mark back, so that marks
// can nest.
class AppelEvenements {
public:
    explicit AppelEvenements(const Evenements::Interne* i) : FAvant(tAppelEvenements) { tAppelEvenements = i; }
    ~AppelEvenements() { tAppelEvenements = FAvant; }
    AppelEvenements(const AppelEvenements&) = delete;
    AppelEvenements& operator=(const AppelEvenements&) = delete;

private:
    const Evenements::Interne* FAvant;
};

// The object the client calls with each delivery. It holds its listener weakly, so a delivery that
// comes too late finds nothing and returns, and the client's reference does not keep the listener
// alive.
class RappelEvenement final : public IEventCallbackImpl<RappelEvenement, CheckStatusWrapper> {
public:
    explicit RappelEvenement(std::weak_ptr<Evenements::Interne> i) : FInterne(std::move(i)) {}

    // Copies the block, which belongs to the client, raises a flag and returns, without a call to
    // the engine: the comparing, the queueing and the user's callback are left to Boucle.
    void eventCallbackFunction(unsigned length, const unsigned char* events) override
    {
        auto i = FInterne.lock();
        if (!i)
            return;
        const bool vide = length == 0 || !events;
        // A request of ours let go or cancelled: nothing was lost.
        if (vide && tAppelEvenements == i.get())
            return;
        std::lock_guard l(i->Verrou);
        if (i->Arret)
            return;
        if (vide) {
            // From the client's own thread: it closed the events' link, the
            // server is gone (the attachment's link with it).
            i->Perdu = true;
            i->Signal.notify_all();
            return;
        }
        i->Resultat = QByteArray(reinterpret_cast<const char*>(events), int(length));
        i->Livre = true;
        i->Signal.notify_all();
    }
    void addRef() override { ++FCompte; }
    int release() override
    {
        if (--FCompte == 0) {
            delete this;
            return 0;
        }
        return 1;
    }

private:
    std::weak_ptr<Evenements::Interne> FInterne;
    // Starts at 1 for the creator's reference, the one Arreter releases. Atomic, since the client
    // may count its own on other threads.
    std::atomic<int> FCompte{1};
};

// The event parameter block: version 1, then per name its length, the
// name and the count last seen (little-endian 32 bits).
QByteArray BlocEvenements(const QStringList& noms, const QHash<QByteArray, quint32>& comptes)
{
    QByteArray b;
    b.append(char(1)); // EPB_version1
    // With the name « A » and a last count of 3, the bytes 1, 65, 3, 0, 0, 0 follow the version
    // byte.
    for (const QString& n : noms) {
        const QByteArray o = n.toUtf8();
        // A single byte holds the length, which is why the constructor refuses names over 255
        // bytes.
        b.append(char(o.size()));
        b.append(o);
        const quint32 c = comptes.value(o, 0);
        b.append(reinterpret_cast<const char*>(&c), 4);
    }
    return b;
}

// The counts of a delivered block, by name (the engine may hand names back
// trimmed, so offsets of the queued block cannot be trusted).
QHash<QByteArray, quint32> LireComptes(const QByteArray& bloc)
{
    QHash<QByteArray, quint32> r;
    int p = 1;
    while (p < bloc.size()) {
        const int n = quint8(bloc[p]);
        // An entry cut short at the end is dropped rather than read past the block.
        if (p + 1 + n + 4 > bloc.size())
            break;
        quint32 c;
        std::memcpy(&c, bloc.constData() + p + 1 + n, 4);
        r.insert(bloc.mid(p + 1, n).trimmed(), c);
        p += 1 + n + 4;
    }
    return r;
}

} // namespace

// Asks the client for one more delivery. A request serves once, so Boucle comes back here after
// each one, and the old request is released first. Must be called without Verrou, which the
// callback may take on this same thread.
void Evenements::Interne::Queue()
{
    Statut st(Etat);
    if (!Etat->Att)
        return;
    const AppelEvenements appel(this);
    if (File) {
        File->release();
        File = nullptr;
    }
    File = ZOV_FB(st, Etat->Att->queEvents(&st, Appel, unsigned(Tampon.size()),
                                           reinterpret_cast<const unsigned char*>(Tampon.constData())));
}

void Evenements::Interne::Boucle()
{
    // This thread calls the attachment only to queue again, a call the
    // client makes wait for the others on the same link and whose failure
    // only fails. Never anything else: a failed ping makes the client drop
    // the attachment under the call another thread is making on it.
    std::unique_lock l(Verrou);
    for (;;) {
        // The flags are the condition, so a delivery that came before the wait began is not lost.
        Signal.wait(l, [&] { return Livre || Arret || Perdu; });
        if (Arret)
            return;
        if (!Perdu) {
            Livre = false;
            QStringList declenches;
            const QHash<QByteArray, quint32> recus = LireComptes(Resultat);
            for (const QString& nom : Noms) {
                const QByteArray o = nom.toUtf8();
                auto it = recus.constFind(o);
                if (it == recus.constEnd())
                    continue;
                // A changed count is what tells that the event was posted: going from 3 to 5
                // reports the name once. Names absent from the block keep their old count.
                if (!Premier && it.value() != Comptes.value(o, 0))
                    declenches << nom;
                Comptes[o] = it.value();
            }
            Premier = false;
            // The counts just delivered become the baseline of the next wait.
            Tampon = BlocEvenements(Noms, Comptes);
            // Outside the lock: the client may deliver from inside queEvents.
            l.unlock();
            bool enFile = true;
            try {
                Queue();
            } catch (...) {
                // The link is gone: nothing more will come.
                enFile = false;
            }
            // Called after the new request is queued, so that events posted while it works are
            // still caught. It runs without the lock, so it may call Annuler. What it throws is
            // dropped, for an exception that left the thread would end the process.
            if (!declenches.isEmpty() && Rappel_) {
                try {
                    Rappel_(declenches);
                } catch (...) {
                }
            }
            l.lock();
            if (Arret)
                return;
            if (enFile)
                continue;
        }
        // Said once, as a delivery of one empty name; nothing more comes.
        l.unlock();
        if (Rappel_) {
            try {
                Rappel_(QStringList{QString()});
            } catch (...) {
            }
        }
        l.lock();
        Signal.wait(l, [&] { return Arret; });
        return;
    }
}

// Stops the thread, then cancels the request, then lets go of the callback. Only the first call
// does the work; a later one returns at once, so Annuler, the destructor and Detacher can each
// call it.
void Evenements::Interne::Arreter()
{
    {
        std::lock_guard l(Verrou);
        if (Arret)
            return;
        // When the call comes from the user's callback, it runs on Fil itself, which cannot join
        // itself and is detached below. Boucle then sees this flag once the callback returns.
        Arret = true;
        Signal.notify_all();
    }
    // Once the thread is gone nobody else touches File; the callback only
    // takes Verrou and returns at once now that Arret is set.
    if (Fil.joinable() && Fil.get_id() != std::this_thread::get_id())
        Fil.join();
    else if (Fil.joinable())
        Fil.detach();
    const AppelEvenements appel(this);
    if (File) {
        if (Etat->Att) {
            Statut st(Etat);
            File->cancel(&st);
            if (st.Echec())
                File->release();
        } else {
            File->release();
        }
        File = nullptr;
    }
    if (Appel) {
        Appel->release();
        Appel = nullptr;
    }
}

// The first request is queued before the thread starts, so a failure raises here, in the caller. A
// delivery that arrives in between waits in Livre.
Evenements::Evenements(Attachement& att, const QStringList& noms, Rappel rappel)
{
    auto i = std::make_shared<Interne>();
    i->Etat = att.Etat();
    // Blank or repeated names would never match what the engine hands back.
    for (const QString& n : noms) {
        const QString t = n.trimmed();
        if (t.isEmpty() || i->Noms.contains(t))
            continue;
        if (t.toUtf8().size() > 255)
            throw EPilote(QStringLiteral("Nom d'événement invalide : %1").arg(t));
        i->Noms << t;
    }
    FNoms = i->Noms;
    i->Rappel_ = std::move(rappel);
    i->Tampon = BlocEvenements(i->Noms, {});
    i->Appel = new RappelEvenement(i);
    i->Queue();
    // The thread's copy of i keeps the state alive until Boucle returns.
    i->Fil = std::thread([i] { i->Boucle(); });
    FInterne = i;
    // Weak, since Interne already holds the attachment's state: a strong pointer in that state's
    // list would make a circle in which neither is freed.
    std::weak_ptr<Interne> faible = i;
    std::lock_guard l(i->Etat->VerrouEvenements);
    i->Etat->Annulations.push_back([faible] {
        if (auto x = faible.lock())
            x->Arreter();
    });
}

Evenements::~Evenements() { Annuler(); }

void Evenements::Annuler()
{
    if (FInterne)
        FInterne->Arreter();
}

// ---------------------------------------------------------------------------
// Scripts

QVector<CommandeScript> DecouperScript(const QString& script)
{
    // After « SET TERM ^ ; » the terminator is « ^ », so the semicolons in a procedure's body no
    // longer cut it; « SET TERM ; ^ » brings « ; » back.
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Directives of the isql tool, which the engine does not take, together with COMMIT and
    // CONNECT: ExecuterScript commits after each command, on an attachment already open.
    static const QRegularExpression ignorees(
        QStringLiteral("^(SET\\s+(AUTODDL|NAMES|SQL\\s+DIALECT|ECHO|BAIL|LIST|COUNT|STATS|PLAN|HEADING|WARNINGS|BLOBDISPLAY)\\b.*|COMMIT(\\s+WORK)?|CONNECT\\b.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QVector<CommandeScript> res;
    QString terminateur = QStringLiteral(";");
    QString courante;
    int ligne = 1;
    // The line where the command's first character that is neither blank nor comment stands,
    // counted from 1; -1 until there is one.
    int debutLigne = -1;
    bool significatif = false; // the command holds more than blanks and comments
    QString sansCommentaires;
    const qsizetype n = script.size();
    // Closes the command read so far: it changes the terminator, is skipped, or goes into the
    // result. Blanks and comments alone give nothing.
    auto terminer = [&] {
        const QString texte = courante.trimmed();
        const QString nu = sansCommentaires.trimmed();
        const auto m = setTerm.match(nu);
        if (m.hasMatch())
            terminateur = m.captured(1);
        else if (significatif && !ignorees.match(nu).hasMatch())
            res.push_back({texte, debutLigne < 0 ? ligne : debutLigne});
        courante.clear();
        sansCommentaires.clear();
        significatif = false;
        debutLigne = -1;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = script[i];
        // Tested before the terminator, so that one inside quotes or a comment does not cut the
        // command.
        if (const qsizetype l = LongueurHorsCode(script, i)) {
            const QStringView morceau = QStringView(script).mid(i, l);
            if (c == u'\'' || c == u'"') {
                if (debutLigne < 0)
                    debutLigne = ligne;
                significatif = true;
                sansCommentaires += morceau;
            } else {
                sansCommentaires += u' ';
            }
            // Comments before a command are not part of it.
            if (significatif)
                courante += morceau;
            // A quoted text or a comment may span several lines.
            ligne += int(morceau.count(u'\n'));
            i += l;
            continue;
        }
        if (QStringView(script).mid(i).startsWith(terminateur)) {
            i += terminateur.size();
            terminer();
            continue;
        }
        if (c == u'\n')
            ++ligne;
        else if (!c.isSpace()) {
            if (debutLigne < 0)
                debutLigne = ligne;
            significatif = true;
        }
        courante += c;
        sansCommentaires += c;
        ++i;
    }
    // The last command may come without a terminator.
    terminer();
    return res;
}

// Each command has a transaction of its own, committed before the next, so that a table just
// created can be used by what follows. The first failure stops the script: its command is rolled
// back and the earlier ones stay committed. avantCommande runs in the same transaction as its
// command.
ResultatScript ExecuterScript(Attachement& att, const QVector<CommandeScript>& commandes,
                              const std::function<void(Transaction&)>& avantCommande)
{
    ResultatScript r;
    for (const auto& c : commandes) {
        Transaction t(att);
        t.Demarrer();
        try {
            if (avantCommande)
                avantCommande(t);
            att.ExecuterImmediat(c.Texte, &t);
            t.Valider();
        } catch (...) {
            if (t.EstActive()) {
                // A rollback that fails must not hide the error that led here.
                try {
                    t.Annuler();
                } catch (...) {
                }
            }
            throw;
        }
        ++r.Executees;
    }
    return r;
}

} // namespace zov::fb

// ---------------------------------------------------------------------------
// Column descriptions

namespace zov::fb {

namespace {

// Bytes per character of the engine's character sets (RDB$CHARACTER_SETS);
// those not listed take one byte.
int OctetsParCaractere(unsigned jeu)
{
    switch (jeu) {
    case 3: return 3;  // UNICODE_FSS
    case 4: return 4;  // UTF8
    case 5:            // SJIS_0208
    case 6:            // EUCJ_0208
    case 44:           // KSC_5601
    case 56:           // GB_2312
    case 57:           // BIG_5
    case 67:           // GBK
    case 68: return 2; // CP943C
    case 69: return 4; // GB18030
    default: return 1;
    }
}

} // namespace

// Needs no current row, unlike the readers of values: the description is there from the
// preparation on. An integer type with a scale counts as a decimal.
TypeChamp Champ::Type() const
{
    FInstr->Verifier(FIndex);
    const auto* c = FInstr->FColonnes[FIndex];
    switch (c->Type) {
    case SQL_TEXT:
    case SQL_VARYING: return tyTexte;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: return c->Echelle == 0 ? tyEntier : tyDecimal;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return tyReel;
    case SQL_BOOLEAN: return tyBooleen;
    case SQL_TYPE_DATE: return tyDate;
    case SQL_TYPE_TIME: return tyHeure;
    case SQL_TIMESTAMP: return tyHorodatage;
    case SQL_BLOB: return tyBlob;
    default: return tyAutre;
    }
}

int Champ::SousType() const
{
    FInstr->Verifier(FIndex);
    return FInstr->FColonnes[FIndex]->SousType;
}

// The sign is turned round for the caller: a NUMERIC(9,2) has -2 in the column and gives 2 here.
// Anything that is not a decimal gives 0.
int Champ::Echelle() const
{
    FInstr->Verifier(FIndex);
    const auto* c = FInstr->FColonnes[FIndex];
    return Type() == tyDecimal ? -c->Echelle : 0;
}

int Champ::LongueurCaracteres() const
{
    FInstr->Verifier(FIndex);
    const auto* c = FInstr->FColonnes[FIndex];
    if (c->Type != SQL_TEXT && c->Type != SQL_VARYING)
        return 0;
    // The engine gives the length in bytes: a VARCHAR(20) in UTF8 has 80, which divided by 4 gives
    // 20.
    return int(c->Longueur) / OctetsParCaractere(c->Jeu);
}

} // namespace zov::fb
