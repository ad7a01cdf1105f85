/*
 * Finds the workstation's printers without letting a silent print service hold the window, then
 * paints rendered documents on one of them. Printer names come from libcups, read on a detached
 * thread by an object that the port's Noms and ParDefaut share, and are kept for a short while.
 * Port() holds the port in force and DuProgramme() the program's printer; both are process-wide
 * and consulted at the time of a print. ImprimerDocumentRendu settles printer, page range and
 * copies before it opens a job, so a wrong request fails with nothing sent.
 */
#include "ui/impression/Imprimantes.h"
#include "core/DroitsEnVigueur.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "report/language/Valeur.h"
#include "report/output/Pdf.h"
#include "report/preview/Editions.h"
#include "report/preview/Passerelle.h"
#include "report/preview/Peintre.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinterInfo>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace zov {

namespace {

using Horloge = std::chrono::steady_clock;
// Counted from the end of a reading, not from its start.
constexpr auto ReponseGardee = std::chrono::seconds(10);

// The few calls of libcups the list needs, looked up in the library that
// Qt's print plugin also loads: its reading is then free of Qt objects and
// may outlive the window on its thread.
struct TxOptionCups {
    // Field order and types here and in TxDestinationCups must match cups_option_t and cups_dest_t
    // of libcups, which fills the memory; a field moved or resized would make the names read from
    // wrong places.
    char* Nom;
    char* Valeur;
};
struct TxDestinationCups {
    char* Nom;
    char* Instance;
    int ParDefaut;
    int NbOptions;
    TxOptionCups* Options;
};
// Null pointers mean the call could not be found; a null LireDestinations stands for no usable
// libcups at all.
struct TxCups {
    int (*LireDestinations)(TxDestinationCups**) = nullptr;
    void (*LibererDestinations)(int, TxDestinationCups*) = nullptr;
    const char* (*Serveur)() = nullptr;
    int (*Port)() = nullptr;
};

const TxCups& Cups()
{
    // Looked up once per process. The library is never closed, since the pointers kept here would
    // dangle.
    static const TxCups cups = [] {
        TxCups c;
        void* h = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!h)
            return c;
        c.LireDestinations = reinterpret_cast<int (*)(TxDestinationCups**)>(dlsym(h, "cupsGetDests"));
        c.LibererDestinations = reinterpret_cast<void (*)(int, TxDestinationCups*)>(dlsym(h, "cupsFreeDests"));
        c.Serveur = reinterpret_cast<const char* (*)()>(dlsym(h, "cupsServer"));
        c.Port = reinterpret_cast<int (*)()>(dlsym(h, "ippPort"));
        // Reading and releasing go together: with one of them missing the whole table is emptied.
        // Serveur and Port may be null, as they serve only to name the service in messages.
        if (!c.LireDestinations || !c.LibererDestinations)
            c = {};
        return c;
    }();
    return cups;
}

struct TxListePoste {
    QStringList Noms;
    QString ParDefaut;
};

// The server this thread's libcups talks to (it reads the environment and
// client.conf once per thread): "CUPS, 127.0.0.1:631" or "CUPS, /run/cups/cups.sock".
QString ServiceCups(const TxCups& c)
{
    if (!c.Serveur)
        return QStringLiteral("CUPS");
    const QString serveur = QString::fromLocal8Bit(c.Serveur());
    if (serveur.isEmpty())
        return QStringLiteral("CUPS");
    // A name starting with a slash is a local socket, which has no port to show.
    if (serveur.startsWith(u'/') || !c.Port)
        return QStringLiteral("CUPS, ") + serveur;
    return QStringLiteral("CUPS, %1:%2").arg(serveur).arg(c.Port());
}

// Names as Qt's print plugin gives them ("queue" or "queue/instance").
TxListePoste LireCups(const TxCups& c)
{
    TxListePoste l;
    TxDestinationCups* d = nullptr;
    const int n = c.LireDestinations(&d);
    for (int i = 0; i < n; ++i) {
        QString nom = QString::fromLocal8Bit(d[i].Nom);
        if (d[i].Instance)
            nom += u'/' + QString::fromLocal8Bit(d[i].Instance);
        l.Noms.append(nom);
        // The first destination flagged as default wins; later ones are ignored.
        if (d[i].ParDefaut && l.ParDefaut.isEmpty())
            l.ParDefaut = nom;
    }
    // The names were copied into QString above, as this call frees the memory they came from.
    c.LibererDestinations(n, d);
    return l;
}

// One reading at a time on its own thread; a caller waits for it until
// DelaiServiceImpressionMs after its start. A reading that never ends keeps
// its thread, never the window's.
class TxLecturePoste : public std::enable_shared_from_this<TxLecturePoste> {
public:
    // Returns the kept answer if it is under ten seconds old; otherwise starts a reading, or joins
    // the one under way, and waits for its end. Raises when the time limit passes first. A reading
    // that ends after its callers gave up still stores its answer, so the next call can use it at
    // once.
    TxListePoste Lire()
    {
        const TxCups& c = Cups();
        if (!c.LireDestinations)
            // no libcups: Qt has no print service to wait for
            return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
        std::unique_lock l(FVerrou);
        if (FDerniere && Horloge::now() - FQuand < ReponseGardee)
            return *FDerniere;
        // While a reading is stuck this stays true, so repeated calls do not pile up threads.
        if (!FEnCours) {
            FEnCours = true;
            // Callers share this start: one that joins 3 s into a reading waits 1 s more, and one
            // that comes after 4 s fails at once.
            FDebut = Horloge::now();
            try {
                // The thread holds a shared_ptr to this object, which therefore lives until
                // Lecture returns even if the port has been replaced meanwhile.
                std::thread([soi = shared_from_this(), &c] { soi->Lecture(c); }).detach();
            } catch (const std::system_error&) {
                // no thread to be had: reading here could hold the window
                FEnCours = false;
                throw EchecExplique(report::ExReport(TexteServiceMuet(ServiceCups(c))));
            }
        }
        // Taken under the lock that Lecture needs to publish, so the end of the reading cannot
        // slip in between this line and the wait. Comparing turns also filters out spurious
        // wake-ups.
        const uint64_t tour = FTour;
        const auto limite = FDebut + std::chrono::milliseconds(DelaiServiceImpressionMs);
        if (!FReponse.wait_until(l, limite, [&] { return FTour != tour; }))
            throw report::ExReport(TexteServiceMuet(FService));
        return *FDerniere;
    }

private:
    void Lecture(const TxCups& c)
    {
        // Worked out on this thread and stored before the reading proper, so that a caller whose
        // wait runs out can name the service while LireCups is still blocked.
        const QString service = ServiceCups(c);
        {
            std::lock_guard l(FVerrou);
            FService = service;
        }
        TxListePoste lue;
        // An exception leaving a thread's function would end the program. Here it leaves lue as an
        // empty list, and the waiting callers are still released below.
        try {
            lue = LireCups(c);
        } catch (...) {
        }
        // Answer, time, turn and flag change under one lock, so a caller never sees a new turn
        // without its answer.
        std::lock_guard l(FVerrou);
        FDerniere = std::move(lue);
        FQuand = Horloge::now();
        ++FTour;
        FEnCours = false;
        FReponse.notify_all();
    }

    // Guards the fields below, which the window's thread and the reading thread share.
    std::mutex FVerrou;
    std::condition_variable FReponse;
    bool FEnCours = false;
    Horloge::time_point FDebut, FQuand;
    // Number of readings ended; a waiter is done when it moves.
    uint64_t FTour = 0;
    // Unset until a first reading ends, which differs from an empty list: that one is an answer
    // and is kept like the others.
    std::optional<TxListePoste> FDerniere;
    QString FService;
};

TxImprimantes& Port()
{
    static TxImprimantes port = ImprimantesDuPoste();
    return port;
}

QString& DuProgramme()
{
    static QString nom;
    return nom;
}

// Exact comparison, case included.
bool Connue(const QStringList& noms, const QString& nom)
{
    return std::any_of(noms.begin(), noms.end(), [&](const QString& n) { return n == nom; });
}

// A queue refuses a job whose name passes 255 bytes: longer titles end
// with an ellipsis on a whole character.
QString TitreTravail(const QString& demande)
{
    constexpr qsizetype Octets = 255;
    QString titre = Rogner(demande).isEmpty() ? QStringLiteral("Zov Report") : Rogner(demande);
    if (titre.toUtf8().size() <= Octets)
        return titre;
    const QString points = QStringLiteral("…");
    // The ellipsis takes 3 bytes in UTF-8, leaving 252. A title of 200 "é" (400 bytes) keeps 126
    // of them, 252 bytes, and comes to 255 with the ellipsis.
    const qsizetype place = Octets - points.toUtf8().size();
    qsizetype n = 0, octets = 0;
    while (n < titre.size()) {
        // A surrogate pair is measured and kept as a whole; cut in two it would no longer encode a
        // character.
        const qsizetype pas = titre.at(n).isHighSurrogate() && n + 1 < titre.size() ? 2 : 1;
        const qsizetype taille = titre.mid(n, pas).toUtf8().size();
        if (octets + taille > place)
            break;
        octets += taille;
        n += pas;
    }
    return Rogner(titre.left(n)) + points;
}

} // namespace

TxImprimantes ImprimantesDuPoste()
{
    TxImprimantes p;
    // Shared by both lambdas, so asking for the default just after the names uses the same answer.
    auto lecture = std::make_shared<TxLecturePoste>();
    p.Noms = [lecture] { return lecture->Lire().Noms; };
    p.ParDefaut = [lecture] { return lecture->Lire().ParDefaut; };
    p.Preparer = [](const QString& nom) {
        return std::make_unique<QPrinter>(QPrinterInfo::printerInfo(nom), QPrinter::HighResolution);
    };
    p.FaitLesCopies = [](QPrinter& imprimante) { return imprimante.supportsMultipleCopies(); };
    return p;
}

void DefinirImprimantes(TxImprimantes imprimantes)
{
    // Assigned in place: a reference obtained earlier from Imprimantes() then shows the new port.
    Port() = imprimantes.Noms ? std::move(imprimantes) : ImprimantesDuPoste();
}

const TxImprimantes& Imprimantes() { return Port(); }

void DefinirImprimanteDuProgramme(const QString& nom) { DuProgramme() = Rogner(nom); }

QString ImprimanteDuProgramme() { return DuProgramme(); }

void AppliquerImprimanteEnregistree()
{
    const QString nom = Rogner(TxConnexion::LireReglage(QStringLiteral("Editions"), QStringLiteral("Imprimante")));
    // No saved printer clears the one in force too, so prints go back to the default.
    if (nom.isEmpty()) {
        DefinirImprimanteDuProgramme({});
        return;
    }
    QStringList noms;
    try {
        noms = Imprimantes().Noms();
    } catch (const report::ExReport&) {
        DefinirImprimanteDuProgramme(nom);
        return;
    }
    // A saved printer missing from the list is dropped for this session; the setting itself is not
    // rewritten.
    DefinirImprimanteDuProgramme(Connue(noms, nom) ? nom : QString());
}

QString TexteAucuneImprimante()
{
    return Traduire(QStringLiteral("Aucune imprimante n'est installée sur ce poste : installez-en une dans les paramètres "
                                   "du système, ou enregistrez le document en PDF."));
}

QString TexteServiceMuet(const QString& service)
{
    return Rogner(service).isEmpty()
               ? Traduire(QStringLiteral("Le service d'impression de ce poste ne répond pas : réessayez dans un moment, "
                                         "ou enregistrez le document en PDF."))
               : Format(Traduire(QStringLiteral("Le service d'impression de ce poste (%s) ne répond pas : réessayez dans "
                                                "un moment, ou enregistrez le document en PDF.")),
                        {Rogner(service)});
}

TxTravailEnvoye ImprimerDocumentRendu(report::TxDocumentRendu& document, const report::TxDestination& destination,
                                      const QString& dossierImages)
{
    // Nothing is printed on behalf of an account the dossier no longer lets do it.
    ExigerCompteEnVigueur();
    const int32_t n = document.NbPages();
    if (n <= 0)
        throw report::ExReport(Traduire(QStringLiteral("Impression : aucune page à imprimer")));
    if (document.Interrompu)
        throw report::ExReport(Traduire(QStringLiteral(
            "Le document s'est arrêté sur une erreur : il ne s'imprime pas (il lui manque le bas de page, les fins de "
            "paire et leurs totaux). Corrigez le script, puis rechargez.")));
    const TxImprimantes& port = Imprimantes();
    const QStringList noms = port.Noms();
    if (noms.isEmpty())
        throw report::ExReport(TexteAucuneImprimante());
    // Order of choice: the destination's printer, the program's if it is installed, then the
    // default. An unknown program printer is passed over silently, while an unknown name in the
    // destination is an error below: the job must not come out on another printer than the one
    // asked for.
    QString nom = Rogner(destination.Imprimante);
    if (nom.isEmpty() && Connue(noms, ImprimanteDuProgramme()))
        nom = ImprimanteDuProgramme();
    if (nom.isEmpty()) {
        nom = Rogner(port.ParDefaut());
        if (nom.isEmpty())
            throw report::ExReport(Traduire(QStringLiteral("Aucune imprimante par défaut sur ce poste")));
    }
    if (!Connue(noms, nom))
        throw report::ExReport(Format(Traduire(QStringLiteral("Imprimante introuvable : %s")), {nom}));

    // Out-of-range bounds are brought back instead of refused. With 5 pages, 0 to 0 gives 1 to 5,
    // 4 to 2 gives page 4 alone, and 9 to 12 gives page 5 alone.
    const int32_t premiere = std::clamp(destination.PremierePage, 1, n);
    int32_t derniere = destination.DernierePage <= 0 || destination.DernierePage > n ? n : destination.DernierePage;
    derniere = std::max(derniere, premiere);
    const int32_t copies = std::clamp(destination.Exemplaires, 1, 999);
    const QString titre = TitreTravail(destination.Titre);

    std::unique_ptr<QPrinter> imprimante = port.Preparer(nom);
    if (!imprimante)
        throw report::ExReport(Format(Traduire(QStringLiteral("Imprimante introuvable : %s")), {nom}));
    imprimante->setDocName(titre);
    imprimante->setFullPage(true);
    const double l = document.LargeurPage, h = document.HauteurPage;
    const bool paysage = l > h;
    // QPageLayout takes the size upright and turns it by the orientation: a 297 x 210 page is
    // given as 210 x 297 in landscape. ExactMatch keeps the document's own size instead of a near
    // standard one.
    const QPageSize format(QSizeF(std::min(l, h), std::max(l, h)), QPageSize::Millimeter, {}, QPageSize::ExactMatch);
    imprimante->setPageLayout(QPageLayout(format, paysage ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    imprimante->setPageMargins(QMarginsF(), QPageLayout::Millimeter);
    const bool faitCopies = port.FaitLesCopies && port.FaitLesCopies(*imprimante);
    imprimante->setCopyCount(faitCopies ? copies : 1);
    // The copies are made either by the printer or by the loop, never both: 3 copies asked of each
    // would give 9.
    const int32_t tours = faitCopies ? 1 : copies;

    // Declared after the printer, so it is destroyed first; a painter must not outlive its device.
    QPainter peintre;
    if (!peintre.begin(imprimante.get()))
        throw report::ExReport(Format(Traduire(QStringLiteral("L'imprimante %s refuse le travail : rien n'est imprimé.")), {nom}));
    // Dots per millimetre, the unit of the document's page sizes: 600 dpi gives about 23.6.
    const double echelle = imprimante->resolution() / 25.4;
    report::TxOptionsPeintre options;
    options.Document = &document;
    options.ImagesSurBlanc = true;
    try {
        bool premier = true;
        for (int32_t tour = 0; tour < tours; ++tour)
            for (int32_t i = premiere; i <= derniere; ++i) {
                // begin() has already opened the first sheet, so newPage() comes before every page
                // but the first of the whole job; the flag is not reset between copies, or two
                // copies would meet on one sheet.
                if (!premier && !imprimante->newPage())
                    throw report::ExReport(
                        Format(Traduire(QStringLiteral("L'imprimante %s refuse le travail : rien n'est imprimé.")), {nom}));
                premier = false;
                report::PeindrePage(&peintre, document.Pages[size_t(i - 1)].get(), echelle, QPointF(0, 0),
                                    dossierImages, options);
            }
    } catch (...) {
        // Aborted before end(), which would otherwise complete the job with the pages painted so
        // far.
        imprimante->abort();
        peintre.end();
        throw;
    }
    peintre.end();
    return {nom, derniere - premiere + 1, copies};
}

QByteArray ImprimerDocument(const QString& typeEdition, qint64 id, int32_t numero, const QString& titre)
{
    QString images;
    auto document = report::RendreDocumentType(typeEdition, id, numero, &images);
    // The empty name leaves the choice of printer to ImprimerDocumentRendu: the program's, else
    // the default.
    report::TxDestination d = report::TxDestination::VersImprimante({}, 1);
    d.Titre = Rogner(titre).isEmpty() ? report::LibelleTypeEdition(typeEdition) : titre;
    ImprimerDocumentRendu(*document, d, images);
    // The same rendering serves both outputs, with no second read of the data. A failed print
    // raises before this line, so the caller then gets no PDF.
    return report::PdfEnOctets(document.get(), images);
}

} // namespace zov
