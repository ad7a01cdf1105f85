/*
 * Runs each action on a Firebird services manager in the same way: a Service attaches, a Bloc
 * gathers the action's parameters, Executer starts it and reads its output to the end, and the
 * destructor detaches. Each of those calls but the detach goes through a bound, which is 0 for the
 * engine of this process. A call given up at its bound may still be running on its thread, so the
 * calls work on copies and the Service then leaves its attachment alone. Reading a validation
 * report is apart: it works on text lines and needs no attachment.
 */
#include "platform/fb/Services.h"
#include "platform/fb/Borne.h"
#include "platform/fb/Interne.h"
#include "platform/rtl/Signaux.h"

#include <QRegularExpression>

#include <ibase.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace zov::fb {

using namespace interne;

namespace {

// A parameter block built by the client's own builder.
class Bloc {
public:
    // `genre` sets how the builder encodes what follows (attachment or action start); with no
    // initial bytes the block begins empty.
    Bloc(IMaster* m, unsigned genre) : FMaitre(m)
    {
        Statut st(m);
        FB = ZOV_FB(st, m->getUtilInterface()->getXpbBuilder(&st, genre, nullptr, 0));
    }
    ~Bloc() { FB->dispose(); }
    // A copy would dispose of the same builder twice.
    Bloc(const Bloc&) = delete;
    Bloc& operator=(const Bloc&) = delete;

    // Returns the block itself, so calls chain; entries are laid down in the order of the calls.
    Bloc& Marque(unsigned char tag)
    {
        Statut st(FMaitre);
        ZOV_FB_VOID(st, FB->insertTag(&st, tag));
        return *this;
    }
    Bloc& Texte(unsigned char tag, const QString& v)
    {
        const QByteArray o = v.toUtf8();
        Statut st(FMaitre);
        ZOV_FB_VOID(st, FB->insertBytes(&st, tag, o.constData(), unsigned(o.size())));
        return *this;
    }
    Bloc& Entier(unsigned char tag, int v)
    {
        Statut st(FMaitre);
        ZOV_FB_VOID(st, FB->insertInt(&st, tag, v));
        return *this;
    }
    // Copies the bytes out: the buffer belongs to the builder and goes with it, while the calls
    // may need them longer.
    QByteArray Octets()
    {
        Statut st(FMaitre);
        const unsigned n = ZOV_FB(st, FB->getBufferLength(&st));
        const unsigned char* d = ZOV_FB(st, FB->getBuffer(&st));
        return QByteArray(reinterpret_cast<const char*>(d), int(n));
    }

private:
    IMaster* FMaitre;
    IXpbBuilder* FB = nullptr;
};

const unsigned char* Octets(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }

// A call to a server's services manager under the bound of the process
// (BorneServeurs, AppelerBorne); without a server, made here.
void Borner(const QString& serveur, std::function<void()> appel)
{
    AppelerBorne(serveur, serveur.isEmpty() ? 0 : BorneServeurs(), QStringLiteral("au gestionnaire de services"),
                 [appel = std::move(appel)]() -> void* {
                     // The bounded call wants a pointer as its result; these calls have none and
                     // pass their data through what the lambda captured.
                     appel();
                     return nullptr;
                 });
}

class Service {
public:
    explicit Service(const ParametresService& p) : FMaitre(Maitre(p.Bibliotheque))
    {
        Bloc spb(FMaitre, IXpbBuilder::SPB_ATTACH);
        // Announces the block's strings as UTF-8, which is what Texte writes; without it accented
        // paths could be read in another character set.
        spb.Marque(isc_spb_utf8_filename);
        QString nom = QStringLiteral("service_mgr");
        // A host of blanks counts as no host. FServeur then stays empty, which later selects the
        // bound of 0, and no password is put in the block.
        if (p.Hote.trimmed().isEmpty()) {
            // Only the engine inside this process: never a server.
            spb.Texte(isc_spb_config, QStringLiteral("Providers=Engine12"));
            spb.Texte(isc_spb_user_name, p.Utilisateur.trimmed().isEmpty() ? QStringLiteral("SYSDBA") : p.Utilisateur);
        } else {
            spb.Texte(isc_spb_user_name, p.Utilisateur);
            spb.Texte(isc_spb_password, p.MotDePasse);
            // Host " srv " with port 3051 gives "srv/3051", then the name "srv/3051:service_mgr";
            // port 0 gives "srv:service_mgr" and leaves the port to the client library.
            FServeur = p.Hote.trimmed() + (p.Port > 0 ? u'/' + QString::number(p.Port) : QString());
            nom = FServeur + u':' + nom;
        }
        const QByteArray b = spb.Octets();
        const QByteArray n = nom.toUtf8();
        IMaster* m = FMaitre;
        FSvc = AttacherBorne<IService>(
            FServeur, FServeur.isEmpty() ? 0 : BorneServeurs(), QStringLiteral("au gestionnaire de services"),
            [m, n, b] {
                Statut st(m);
                IService* svc = nullptr;
                {
                    Tenu<IProvider> prov(m->getDispatcher());
                    svc = prov->attachServiceManager(&st, n.constData(), unsigned(b.size()), Octets(b));
                }
                ReprendreSignauxDeFin(); // as after an attachment
                // Checked only after the signals are taken back, so that a refused attachment goes
                // through that step too.
                st.Verifier();
                return svc;
            },
            [m](IService* svc) { Detacher(m, svc); });
    }

    ~Service()
    {
        // A call given up at its bound may still use it: left as it is.
        if (!FSvc || FAbandonne)
            return;
        Statut st(FMaitre);
        FSvc->detach(&st);
        // A successful detach already gives up the reference; only a failed one leaves it to be
        // released here.
        if (st.Echec())
            FSvc->release();
    }
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    IMaster* Maitre_() const { return FMaitre; }

    // Starts the action, then reads its output a line at a time until the
    // empty line that ends it. The service's own error comes back with the
    // query that meets the end.
    void Executer(const QByteArray& demarrage, const LigneService& ligne)
    {
        // Copied to locals so that the lambdas capture values and never `this`, which may be gone
        // while a given-up call still runs.
        IMaster* m = FMaitre;
        IService* svc = FSvc;
        Appeler([m, svc, demarrage] {
            Statut st(m);
            ZOV_FB_VOID(st, svc->start(&st, unsigned(demarrage.size()), Octets(demarrage)));
        });
        // The engine counts the buffer in 16 bits. Shared with the call's
        // thread, which may outlive a bound; read here only once the call
        // came back.
        auto partage = std::make_shared<std::vector<unsigned char>>(32000);
        const std::vector<unsigned char>& tampon = *partage;
        for (;;) {
            Appeler([m, svc, partage] {
                static const unsigned char demande[] = {isc_info_svc_line};
                Statut st(m);
                ZOV_FB_VOID(st, svc->query(&st, 0, nullptr, sizeof demande, demande, unsigned(partage->size()),
                                           partage->data()));
            });
            const unsigned char* p = tampon.data();
            const unsigned char* fin = p + tampon.size();
            bool termine = false;
            bool encore = false;
            // One reply is a run of items closed by isc_info_end; an unknown item has no known
            // length, so reading cannot go on past it.
            while (p < fin && *p != isc_info_end) {
                const unsigned char item = *p++;
                if (item == isc_info_svc_line) {
                    if (fin - p < 2)
                        throw EPilote(QStringLiteral("Réponse du service Firebird tronquée."));
                    // The length comes low byte first: bytes 2C 01 make 44 + 256 = 300 bytes of
                    // text.
                    const unsigned n = unsigned(p[0]) | (unsigned(p[1]) << 8);
                    p += 2;
                    if (unsigned(fin - p) < n)
                        throw EPilote(QStringLiteral("Réponse du service Firebird tronquée."));
                    if (n == 0) {
                        termine = true;
                    } else if (ligne) {
                        // Runs outside Appeler, so an exception from the callback stops the
                        // reading without marking the attachment as given up. With no callback,
                        // lines are still read and dropped, since the end must be reached.
                        ligne(QString::fromUtf8(reinterpret_cast<const char*>(p), qsizetype(n)));
                    }
                    p += n;
                } else if (item == isc_info_truncated || item == isc_info_data_not_ready) {
                    // The reply is incomplete or the engine has nothing yet: ask again, even if an
                    // empty line came in the same reply.
                    encore = true;
                } else {
                    throw EPilote(QStringLiteral("Réponse inattendue du service Firebird (élément %1).").arg(item));
                }
            }
            if (termine && !encore)
                return;
        }
    }

private:
    void Appeler(std::function<void()> appel)
    {
        try {
            Borner(FServeur, std::move(appel));
        } catch (const EBase& e) {
            // Only this kind of error keeps the destructor from detaching; after any other the
            // attachment is still closed.
            if (e.Genre() == ekServerGone)
                FAbandonne = true;
            throw;
        }
    }

    IMaster* FMaitre;
    // Null until the attachment succeeds.
    IService* FSvc = nullptr;
    QString FServeur; // "hôte/port"; empty for the engine of this process
    bool FAbandonne = false;
};

} // namespace

void SauvegarderBase(const ParametresService& p, const QString& base, const QString& fichier, const LigneService& lignes)
{
    Service s(p);
    Bloc spb(s.Maitre_(), IXpbBuilder::SPB_START);
    // The action tag must come first: it decides how the arguments after it are encoded.
    spb.Marque(isc_action_svc_backup).Texte(isc_spb_dbname, base).Texte(isc_spb_bkp_file, fichier);
    if (lignes)
        spb.Marque(isc_spb_verbose);
    // Returns once the service has ended, with or without a callback.
    s.Executer(spb.Octets(), lignes);
}

void RestaurerBase(const ParametresService& p, const QString& fichier, const QString& base, const LigneService& lignes)
{
    Service s(p);
    Bloc spb(s.Maitre_(), IXpbBuilder::SPB_START);
    // The create option makes the engine refuse an existing database file instead of overwriting
    // it.
    spb.Marque(isc_action_svc_restore)
        .Texte(isc_spb_bkp_file, fichier)
        .Texte(isc_spb_dbname, base)
        .Entier(isc_spb_options, isc_spb_res_create);
    if (lignes)
        spb.Marque(isc_spb_verbose);
    s.Executer(spb.Octets(), lignes);
}

bool EstLigneFinRestauration(const QString& ligne)
{
    return ligne.contains(QLatin1String("finishing, closing, and going home"), Qt::CaseInsensitive);
}

void BalayerBase(const ParametresService& p, const QString& base)
{
    Service s(p);
    Bloc spb(s.Maitre_(), IXpbBuilder::SPB_START);
    // The repair action takes its work from the option bits; sweep alone asks for no repair of the
    // file.
    spb.Marque(isc_action_svc_repair).Texte(isc_spb_dbname, base).Entier(isc_spb_options, isc_spb_rpr_sweep_db);
    s.Executer(spb.Octets(), {});
}

QStringList ValiderBase(const ParametresService& p, const QString& base, int delaiVerrouSecondes)
{
    QStringList r;
    // If the service fails midway the exception loses the lines gathered so far;
    // ValiderBaseEnLigne has already handed them over.
    ValiderBaseEnLigne(p, base, delaiVerrouSecondes, [&](const QString& l) { r << l; });
    return r;
}

void ValiderBaseEnLigne(const ParametresService& p, const QString& base, int delaiVerrouSecondes, const LigneService& lignes)
{
    Service s(p);
    Bloc spb(s.Maitre_(), IXpbBuilder::SPB_START);
    // The timeout is how long the engine waits for a lock on a table before passing over it.
    spb.Marque(isc_action_svc_validate).Texte(isc_spb_dbname, base).Entier(isc_spb_val_lock_timeout, delaiVerrouSecondes);
    s.Executer(spb.Octets(), lignes);
}

BilanValidation LireBilanValidation(const QStringList& lignes)
{
    static const QRegularExpression heure(QStringLiteral("^\\d{1,2}:\\d{2}:\\d{2}(?:\\.\\d+)?\\s+"));
    // The greedy match runs to the last parenthesis, so a name holding some is still skipped
    // whole. "Relation 178 (CLIENTS)" captures nothing, a heading; "Relation 178 (CLIENTS) is ok"
    // captures " is ok", a conclusion.
    static const QRegularExpression table(QStringLiteral("^Relation \\d+ \\(.*\\)(.*)$"));
    BilanValidation b;
    QString tableOuverte; // the heading not concluded yet
    for (const QString& brute : lignes) {
        const QString l = brute.trimmed().remove(heure);
        if (l.startsWith(QLatin1String("Error"))) {
            ++b.Erreurs;
            b.Constats << l;
        } else if (const QRegularExpressionMatch m = table.match(l); m.hasMatch()) {
            // A heading opens the table, a conclusion closes it; error lines in between leave it
            // open.
            tableOuverte = m.captured(1).trimmed().isEmpty() ? l : QString();
        } else if (l.startsWith(QLatin1String("Validation finished")) && !tableOuverte.isEmpty()) {
            // The table was still open at the end of the report, so nothing after this line may
            // close it.
            break;
        }
    }
    // Also reached when the report stops without its finishing line. One error line and an open
    // heading give Erreurs 1, Interrompue true and two entries in Constats.
    if (!tableOuverte.isEmpty()) {
        b.Interrompue = true;
        b.Constats << tableOuverte;
    }
    return b;
}

} // namespace zov::fb
