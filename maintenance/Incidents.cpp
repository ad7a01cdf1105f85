/*
 * Builds incident records and renders each one as readable text or as a JSON document. One
 * process-wide state, read and written under VerrouIncidents, holds the ring of recent actions,
 * the configuration and the host's context supplier. NouvelIncident takes a snapshot of that
 * state, adds the interface and workstation details, and the exception path then adds class,
 * message and resolved stack. The renderers work from the finished TxIncident and, apart from
 * translation, look nothing up again. The configuration, context and stack-capture hooks must be
 * installed beforehand, since an incident built earlier lacks what they supply.
 */
#include "maintenance/Incidents.h"

#include "core/Format.h"
#include "core/JsonOrdonne.h"
#include "core/Langue.h"
#include "platform/rtl/Exception.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTimeZone>

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <link.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <typeinfo>
#include <vector>

namespace zov {

namespace {

constexpr int TailleFil = 20;
// Bounds both the capture and the number of addresses IncidentDepuisException resolves, as a stack
// may come from another capture hook.
constexpr int MaxPile = 32;

// A breadcrumb: the clock is read as a number and its text made only when
// the trail is read (the local time reads the time zone at each call).
struct TxNote {
    qint64 Quand = 0; // ms since the epoch
    QString Action;
};

// Ecriture is the next slot to write (0 to 19) and Nombre the count of filled slots (0 to 20).
// Together they locate the oldest note, so they must change under the same lock.
struct TxEtatIncidents {
    std::array<TxNote, TailleFil> Fil;
    int Ecriture = 0;
    int Nombre = 0;
    TxConfigIncidents Config;
    TxSurContexteIncident Contexte;
};

// Created at the first call, so it can be used during static initialisation. The returned
// reference carries no protection of its own: callers hold VerrouIncidents while they use it.
TxEtatIncidents& Etat()
{
    static TxEtatIncidents e;
    return e;
}

// The width is a minimum: 0x1F on 4 digits gives "001F", and a longer value is not cut. Callers
// add "0x" themselves, after the upper-casing, so the x stays small.
QString Hex(quint64 v, int chiffres) { return QStringLiteral("%1").arg(v, chiffres, 16, QLatin1Char('0')).toUpper(); }

std::vector<void*> Capturer()
{
    // Two entries more than the limit, so that 32 remain once the first two frames are skipped.
    void* adresses[MaxPile + 2];
    const int n = ::backtrace(adresses, MaxPile + 2);
    // Skip this routine and the exception's constructor.
    std::vector<void*> r;
    for (int i = 2; i < n && int(r.size()) < MaxPile; ++i)
        r.push_back(adresses[i]);
    return r;
}

// Callback for dl_iterate_phdr: a non-zero return stops the walk, so every path returns 1 and no
// shared library is examined. Without a matching note the target string is left as it was.
int NoteGnu(dl_phdr_info* info, size_t, void* cible)
{
    // The first object listed is the program itself.
    auto* sortie = static_cast<QString*>(cible);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE)
            continue;
        // p_vaddr is relative to where the object was loaded; dlpi_addr is that displacement,
        // which matters for a position-independent program.
        const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
        const char* fin = p + ph.p_memsz;
        while (p + sizeof(ElfW(Nhdr)) <= fin) {
            const auto* n = reinterpret_cast<const ElfW(Nhdr)*>(p);
            const char* nom = p + sizeof(ElfW(Nhdr));
            // Name and descriptor are each padded to a multiple of 4 bytes: a size of 5 advances
            // by 8, a size of 4 by 4. Without the rounding the next header would be read at the
            // wrong place.
            const char* desc = nom + ((n->n_namesz + 3) & ~3u);
            // The name size of 4 counts the terminating NUL, which memcmp compares too. Four
            // descriptor bytes are required because exactly four are read, giving 8 hex digits.
            if (n->n_type == NT_GNU_BUILD_ID && n->n_namesz == 4 && std::memcmp(nom, "GNU", 4) == 0 && n->n_descsz >= 4) {
                *sortie = QString::fromLatin1(QByteArray(desc, 4).toHex()).toUpper();
                return 1;
            }
            p = desc + ((n->n_descsz + 3) & ~3u);
        }
    }
    return 1;
}

// ISO 8601 with milliseconds and the offset from UTC. The sign is written apart from the absolute
// value: -12600 s becomes 210 minutes, hence "-03:30"; a zero offset is written "Z".
QString Quand(const QDateTime& q)
{
    const QString base = q.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    const int decalage = q.offsetFromUtc();
    if (decalage == 0)
        return base + QLatin1Char('Z');
    const int a = std::abs(decalage) / 60;
    return base + (decalage < 0 ? QLatin1Char('-') : QLatin1Char('+'))
           + QStringLiteral("%1:%2").arg(a / 60, 2, 10, QLatin1Char('0')).arg(a % 60, 2, 10, QLatin1Char('0'));
}

// These words are values of the JSON document, not labels, so they are not translated. The final
// return covers a value outside the enumeration.
const char* NomGenre(TxGenreIncident g)
{
    switch (g) {
    case TxGenreIncident::giException: return "exception";
    case TxGenreIncident::giManuel: return "manuel";
    case TxGenreIncident::giQuestion: return "question";
    case TxGenreIncident::giEvolution: return "evolution";
    }
    return "manuel";
}

} // namespace

// Recursive, so code already holding it may call NoterAction or ConfigIncidents on the same thread
// without blocking itself.
std::recursive_mutex& VerrouIncidents()
{
    static std::recursive_mutex v;
    return v;
}

// Returns a copy made under the lock, so the caller can read it freely while another thread sets a
// new configuration.
TxConfigIncidents ConfigIncidents()
{
    std::lock_guard<std::recursive_mutex> v(VerrouIncidents());
    return Etat().Config;
}

void PoserConfigIncidents(const TxConfigIncidents& config)
{
    std::lock_guard<std::recursive_mutex> v(VerrouIncidents());
    Etat().Config = config;
}

void PoserContexteIncidents(const TxSurContexteIncident& fournisseur)
{
    std::lock_guard<std::recursive_mutex> v(VerrouIncidents());
    Etat().Contexte = fournisseur;
}

void NoterAction(const QString& action)
{
    // Read before waiting for the lock, so the note bears the time of the action and not that of
    // its turn.
    const qint64 quand = QDateTime::currentMSecsSinceEpoch();
    std::lock_guard<std::recursive_mutex> v(VerrouIncidents());
    TxEtatIncidents& e = Etat();
    e.Fil[size_t(e.Ecriture)] = {quand, action};
    // After slot 19 comes slot 0: once 20 notes are held, each new one replaces the oldest.
    e.Ecriture = (e.Ecriture + 1) % TailleFil;
    if (e.Nombre < TailleFil)
        ++e.Nombre;
}

// Oldest first. The notes are copied under the lock and turned into text after its release, so the
// time zone work does not hold up threads calling NoterAction.
QStringList DernieresActions()
{
    std::vector<TxNote> notes;
    {
        std::lock_guard<std::recursive_mutex> v(VerrouIncidents());
        const TxEtatIncidents& e = Etat();
        // With 3 notes and Ecriture at 3 this gives 0; with a full ring and Ecriture at 5 it gives
        // 5, the slot about to be overwritten. Adding TailleFil keeps the dividend from going
        // negative.
        const int debut = (e.Ecriture - e.Nombre + TailleFil) % TailleFil;
        notes.reserve(size_t(e.Nombre));
        for (int i = 0; i < e.Nombre; ++i)
            notes.push_back(e.Fil[size_t((debut + i) % TailleFil)]);
    }
    QStringList r;
    r.reserve(qsizetype(notes.size()));
    for (const TxNote& n : notes)
        r << QDateTime::fromMSecsSinceEpoch(n.Quand).time().toString(QStringLiteral("HH:mm:ss")) + QLatin1String("  ") + n.Action;
    return r;
}

QString NomDuPoste()
{
    char nom[256] = {};
    // One byte is held back from the zeroed buffer, so the name stays terminated even when it is
    // truncated. A failure gives an empty name.
    if (::gethostname(nom, sizeof nom - 1) != 0)
        return QString();
    return QString::fromLocal8Bit(nom);
}

// Tests the effective user, so a process started through sudo or a setuid program counts as
// elevated.
bool EstAdministrateur() { return ::geteuid() == 0; }

// Empty when the program carries no GNU build-id.
QString ConstructionParDefaut()
{
    QString r;
    ::dl_iterate_phdr(&NoteGnu, &r);
    return r;
}

// The offset from the module's load base stays the same from run to run although the address
// itself changes, so it can be matched to the binary: base plus 0x1A2B reads "module+0x00001A2B".
// An address in no known module, or null, is written raw on 16 digits.
QString AdresseLisible(const void* adresse)
{
    Dl_info info{};
    if (adresse && ::dladdr(adresse, &info) != 0 && info.dli_fname && info.dli_fbase) {
        const QString nom = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
        const quint64 ecart = quint64(reinterpret_cast<uintptr_t>(adresse) - reinterpret_cast<uintptr_t>(info.dli_fbase));
        return nom + QLatin1String("+0x") + Hex(ecart, 8);
    }
    return QLatin1String("0x") + Hex(quint64(reinterpret_cast<uintptr_t>(adresse)), 16);
}

void InstallerCapturePile()
{
    // A hook already in place is kept, so calling this again changes nothing.
    if (!CapturePile())
        PoserCapturePile(&Capturer);
}

QString TexteDePile(const std::vector<void*>& pile)
{
    QString r;
    for (void* a : pile)
        r += AdresseLisible(a) + QLatin1String("\r\n");
    return r;
}

QString NomDeClasse(const std::exception& e)
{
    // typeid on a reference to a polymorphic object gives the class actually thrown, not
    // std::exception.
    const char* brut = typeid(e).name();
    int etat = 0;
    char* lisible = abi::__cxa_demangle(brut, nullptr, nullptr, &etat);
    QString nom = QString::fromLatin1(etat == 0 && lisible ? lisible : brut);
    // __cxa_demangle allocates with malloc, so the result is released with free, which accepts the
    // null of a failure.
    std::free(lisible);
    const qsizetype deux = nom.lastIndexOf(QLatin1String("::"));
    return deux >= 0 ? nom.mid(deux + 2) : nom;
}

QStringList DescriptionDuPoste()
{
    QStringList r;
    r << Format(Traduire(QStringLiteral("Système : %s")),
                {QStringLiteral("%1, noyau %2, %3")
                     .arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion(), QSysInfo::currentCpuArchitecture())});
    const int ppp = SurEtatInterface ? SurEtatInterface().PointsParPouce : 96;
    // 96 points per inch is 100 %, so 144 shows as 150 %. Without the interface's hook, 96 is
    // assumed.
    r << Format(Traduire(QStringLiteral("Écran : %d %% (%d points par pouce)")), {int(std::lround(ppp * 100.0 / 96.0)), ppp});
    r << Format(Traduire(QStringLiteral("Langue de l'interface : %s (%s)")), {TxLangue::NomLangue(), TxLangue::CodeLangue()});
    r << Format(Traduire(QStringLiteral("Administrateur : %s")),
                {Traduire(EstAdministrateur() ? QStringLiteral("oui") : QStringLiteral("non"))});
    struct sysinfo s{};
    if (::sysinfo(&s) == 0) {
        // totalram is counted in units of mem_unit bytes; multiplying as doubles avoids an integer
        // overflow.
        const double octets = double(s.totalram) * double(s.mem_unit);
        r << Format(Traduire(QStringLiteral("Mémoire : %d Go")), {int(std::lround(octets / double(1ull << 30)))});
    }
    return r;
}

TxIncident NouvelIncident(TxGenreIncident genre)
{
    TxIncident i;
    i.Genre = genre;
    i.Quand = QDateTime::currentDateTime();
    QRandomGenerator* g = QRandomGenerator::global();
    // Local date and time to the second, then 8 random hex digits that tell apart reports made
    // within the same second.
    i.Id = i.Quand.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('-') + Hex(g->bounded(65536), 4)
           + Hex(g->bounded(65536), 4);
    TxSurContexteIncident fournisseur;
    {
        std::lock_guard<std::recursive_mutex> v(VerrouIncidents());
        i.Produit = Etat().Config.Produit;
        i.Version = Etat().Config.Version;
        i.Construction = Etat().Config.Construction;
        // The host name enters a record only when the configuration asks for it; otherwise the
        // text and the JSON carry it empty.
        if (Etat().Config.AvecNomDuPoste)
            i.NomPoste = NomDuPoste();
        // Copied here and called after the lock is released, so a slow supplier, or one that waits
        // on another thread, does not block the breadcrumbs.
        fournisseur = Etat().Contexte;
    }
    if (i.Construction.isEmpty())
        i.Construction = ConstructionParDefaut();
    i.Langue = TxLangue::CodeLangue();
    if (SurEtatInterface) {
        const TxEtatInterface ui = SurEtatInterface();
        i.Fenetre = ui.Fenetre;
        i.Controle = ui.Controle.trimmed();
    }
    i.Fil = DernieresActions();
    i.Poste = DescriptionDuPoste();
    if (fournisseur) {
        // The supplier is host code that may throw, notably while an error is being reported. Its
        // failure costs the context alone; the rest of the incident is kept.
        try {
            i.Contexte = fournisseur();
        } catch (...) {
            i.Contexte = TxContexteIncident();
        }
    }
    return i;
}

TxIncident IncidentDepuisException(const std::exception& e)
{
    TxIncident i = NouvelIncident(TxGenreIncident::giException);
    i.Classe = NomDeClasse(e);
    i.Message = MessageDe(e);
    // Exceptions that do not derive from Exception carry no capture, so their Pile stays empty.
    // Addresses are resolved now because they mean something only in this process, with its
    // modules loaded.
    if (const auto* z = dynamic_cast<const Exception*>(&e))
        for (size_t k = 0; k < z->Pile().size() && k < size_t(MaxPile); ++k)
            i.Pile << AdresseLisible(z->Pile()[k]);
    return i;
}

TxIncident IncidentManuel() { return NouvelIncident(TxGenreIncident::giManuel); }

QString TexteDuRapport(const TxIncident& i)
{
    const QString fin = QStringLiteral("\r\n");
    QString r = i.Produit + QLatin1Char(' ') + i.Version + fin;
    const QString quand = i.Quand.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    QString titre;
    switch (i.Genre) {
    case TxGenreIncident::giException: titre = QStringLiteral("Incident du %s"); break;
    case TxGenreIncident::giQuestion: titre = QStringLiteral("Question au support du %s"); break;
    case TxGenreIncident::giEvolution: titre = QStringLiteral("Idée pour le logiciel du %s"); break;
    case TxGenreIncident::giManuel: titre = QStringLiteral("Rapport pour le support du %s"); break;
    }
    // The pattern is translated before the date is inserted, since the fixed pattern is the
    // translation key.
    r += Format(Traduire(titre), {quand}) + fin + fin;
    if (!i.Texte.isEmpty())
        r += i.Texte + fin + fin;
    // Each label is also a translation key. The pointers refer to fields of the incident, which
    // outlives the table; empty values get no line.
    const std::pair<const char16_t*, const QString*> lignes[] = {
        {u"Votre e-mail", &i.Courriel},         {u"Erreur", &i.Classe},
        {u"Message", &i.Message},               {u"Écran", &i.Contexte.Ecran},
        {u"Dernière action", &i.Contexte.Action}, {u"Fenêtre", &i.Fenetre},
        {u"Contrôle", &i.Controle},             {u"Requête", &i.Contexte.Sql},
        {u"Dossier", &i.Contexte.Dossier},      {u"Utilisateur", &i.Contexte.Utilisateur},
        {u"Serveur", &i.Contexte.Serveur},      {u"Construction", &i.Construction},
        {u"Référence", &i.Id},
    };
    for (const auto& [libelle, valeur] : lignes)
        if (!valeur->isEmpty())
            r += Traduire(QString::fromUtf16(libelle)) + QLatin1String(" : ") + *valeur + fin;
    r += Traduire(QStringLiteral("Poste")) + (i.NomPoste.isEmpty() ? QStringLiteral(" :") : QLatin1String(" : ") + i.NomPoste) + fin;
    for (const QString& l : i.Poste)
        r += QLatin1String("  ") + l + fin;
    auto section = [&](const QString& titre, const QStringList& lignes) {
        r += fin + Traduire(titre) + QLatin1String(" :") + fin;
        for (const QString& l : lignes)
            r += QLatin1String("  ") + l + fin;
    };
    if (!i.Fil.isEmpty())
        section(QStringLiteral("Les derniers instants"), i.Fil);
    if (!i.Pile.isEmpty())
        section(QStringLiteral("La pile d'appels (des adresses, que le support traduit)"), i.Pile);
    if (!i.Contexte.Annexe.isEmpty()) {
        r += fin + Traduire(QStringLiteral("Joint par le logiciel")) + QLatin1String(" :") + fin;
        r += i.Contexte.Annexe + fin;
    }
    return r;
}

// The annex comes as a parameter, in place of the one in the incident, so JsonAEnvoyer can try
// shorter ones without copying the record.
QByteArray JsonDuRapport(const TxIncident& i, const QString& annexe)
{
    TxJsonOrdonne j;
    j.Objet()
        .Entier(QStringLiteral("format"), 1)
        .Texte(QStringLiteral("id"), i.Id)
        .Texte(QStringLiteral("produit"), i.Produit)
        .Texte(QStringLiteral("version"), i.Version)
        .Texte(QStringLiteral("construction"), i.Construction)
        .Texte(QStringLiteral("genre"), QString::fromLatin1(NomGenre(i.Genre)))
        .Texte(QStringLiteral("quand"), Quand(i.Quand))
        .Texte(QStringLiteral("langue"), i.Langue)
        .Objet(QStringLiteral("poste"))
        .Texte(QStringLiteral("nom"), i.NomPoste)
        .Textes(QStringLiteral("lignes"), i.Poste)
        .FinObjet()
        .Texte(QStringLiteral("dossier"), i.Contexte.Dossier)
        .Texte(QStringLiteral("utilisateur"), i.Contexte.Utilisateur)
        .Texte(QStringLiteral("serveur"), i.Contexte.Serveur)
        .Objet(QStringLiteral("ou"))
        .Texte(QStringLiteral("ecran"), i.Contexte.Ecran)
        .Texte(QStringLiteral("action"), i.Contexte.Action)
        .Texte(QStringLiteral("fenetre"), i.Fenetre)
        .Texte(QStringLiteral("controle"), i.Controle)
        .FinObjet()
        .Objet(QStringLiteral("quoi"))
        .Texte(QStringLiteral("classe"), i.Classe)
        .Texte(QStringLiteral("message"), i.Message)
        .Texte(QStringLiteral("sql"), i.Contexte.Sql)
        .FinObjet()
        .Textes(QStringLiteral("pile"), i.Pile)
        .Textes(QStringLiteral("fil"), i.Fil)
        .Texte(QStringLiteral("courriel"), i.Courriel)
        .Texte(QStringLiteral("phrase"), i.Phrase);
    if (i.Genre == TxGenreIncident::giQuestion || i.Genre == TxGenreIncident::giEvolution)
        j.Texte(QStringLiteral("texte"), i.Texte).Texte(QStringLiteral("preuve"), i.Preuve);
    j.Texte(QStringLiteral("annexe"), annexe).FinObjet();
    return j.Document();
}

QByteArray JsonAEnvoyer(const TxIncident& i)
{
    QString annexe = i.Contexte.Annexe;
    for (;;) {
        const QByteArray doc = JsonDuRapport(i, annexe);
        // An empty annex ends the loop whatever the size, as no other field is shortened.
        if (doc.size() <= TailleMaxRapport || annexe.isEmpty())
            return doc;
        const qsizetype exces = (doc.size() - TailleMaxRapport) / 6 + 64;
        annexe = exces < annexe.size() ? annexe.left(annexe.size() - exces) + QStringLiteral(" […]") : QString();
    }
}

} // namespace zov
