#include "platform/fb/MoteurIsole.h"
#include "platform/fb/Partage.h"
#include "platform/rtl/Processus.h"
#include "platform/rtl/Signaux.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov::fb {

namespace {

// Records of the child, one a line on its descriptor 3: a tag, a blank,
// percent-encoded fields separated by blanks.
constexpr char TagLigne[] = "L";     // a line of the service
constexpr char TagBase[] = "B";      // EBase: message, SQLSTATE
constexpr char TagArgument[] = "A";  // one argument of its status: type, number, text
constexpr char TagPilote[] = "P";    // any other failure: message
constexpr char TagFini[] = "F";      // the work ended

QByteArray Encode(const QString& t) { return t.toUtf8().toPercentEncoding(); }
QString Decode(const QByteArray& b) { return QString::fromUtf8(QByteArray::fromPercentEncoding(b)); }

// On descriptor 3: the engine writes on the standard output itself (a cut
// backup has it ask for the next volume there).
void Ecrire(const QByteArray& ligne)
{
    const QByteArray l = ligne + '\n';
    const char* p = l.constData();
    size_t reste = size_t(l.size());
    while (reste > 0) {
        const ssize_t n = ::write(3, p, reste);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        reste -= size_t(n);
    }
}

QString ProgrammeCourant()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

int Usage()
{
    std::fputs("Usage : zov-moteur-isole restaurer <sauvegarde.fbk> <base.fdb>\n"
               "       zov-moteur-isole sauvegarder <base.fdb> <sauvegarde.fbk>\n"
               "       zov-moteur-isole valider <base.fdb> <attente-verrou-secondes>\n"
               "       zov-moteur-isole ouvrir <base.fdb>\n"
               "Restaure une sauvegarde, valide une base ou l'ouvre avec le moteur embarqué, dans ce seul processus ; "
               "les programmes de ZovRivura le lancent eux-mêmes.\n",
               stderr);
    return 2;
}

} // namespace

QString CheminMoteurIsole()
{
    const QFileInfo moi(ProgrammeCourant());
    for (const QString& dossier : {moi.absolutePath(), moi.absolutePath() + QStringLiteral("/../bin")}) {
        const QFileInfo f(dossier + u'/' + QLatin1String(ProgrammeMoteurIsole));
        if (f.isFile() && f.isExecutable())
            return f.canonicalFilePath();
    }
    return {};
}

namespace {

// A stop asked from outside: killed, or told to end.
bool SignalDeFin(int signal)
{
    return signal == SIGKILL || signal == SIGTERM || signal == SIGINT || signal == SIGHUP || signal == SIGQUIT;
}

// Runs the child on one verb and reads its records; its end raised as the
// header says.
void Servir(const QStringList& arguments, const QString& quoi, const LigneService& lignes)
{
    const QString programme = CheminMoteurIsole();
    if (programme.isEmpty())
        throw EMoteurIntrouvable(QStringLiteral("Le programme %1 est introuvable à côté de %2 : réinstallez le logiciel.")
                                     .arg(QLatin1String(ProgrammeMoteurIsole), QFileInfo(ProgrammeCourant()).absolutePath()));
    bool fini = false;
    bool refusBase = false;
    bool pilote = false;
    QString message, sqlState;
    QVector<ArgumentStatut> statut;
    const auto lire = [&](const QByteArray& l) {
        const QList<QByteArray> c = l.split(' ');
        const QByteArray& tag = c.value(0);
        if (tag == TagLigne) {
            if (lignes)
                lignes(Decode(c.value(1)));
        } else if (tag == TagBase) {
            refusBase = true;
            message = Decode(c.value(1));
            sqlState = Decode(c.value(2));
        } else if (tag == TagArgument) {
            ArgumentStatut a;
            a.Type = c.value(1).toInt();
            a.Nombre = c.value(2).toLongLong();
            a.Texte = Decode(c.value(3));
            statut << a;
        } else if (tag == TagPilote) {
            pilote = true;
            message = Decode(c.value(1));
        } else if (tag == TagFini) {
            fini = true;
        }
    };
    QByteArray erreurs;
    const TxFinEnfant f = LancerEtAttendre(
        programme, arguments, lire, &erreurs,
        [](qint64 pid) {
            if (SurMoteurIsoleLance)
                SurMoteurIsoleLance(pid);
        },
        SilenceMoteurIsoleMs);
    if (!f.Lance)
        throw EMoteurIntrouvable(QStringLiteral("Le programme %1 ne se lance pas : %2").arg(programme, f.Erreur));
    if (f.Signal == 0 && f.Code == 0 && fini)
        return;
    QString detail = QString::fromUtf8(erreurs).trimmed();
    if (detail.size() > 2000)
        detail = detail.right(2000);
    if (f.Signal == 0 && refusBase) {
        EBase refus(message, statut, sqlState);
        // No server here: an engine that shut down under the child was asked
        // to end, never a server lost.
        if (refus.Genre() != ekServerGone)
            throw refus;
        throw EMoteurArrete(QStringLiteral("Le moteur de la base a été arrêté en %1 : %2").arg(quoi, message), 0, true);
    }
    if (f.Signal == 0 && pilote)
        throw EPilote(message);
    if (f.Muet)
        throw EMoteurArrete(QStringLiteral("Le moteur de la base ne répondait plus en %1 : %2 s sans un mot, arrêté")
                                .arg(quoi)
                                .arg(SilenceMoteurIsoleMs / 1000),
                            f.Signal, false, true);
    const QString comment = f.Signal ? QStringLiteral("le signal %1").arg(f.Signal) : QStringLiteral("le code %1").arg(f.Code);
    throw EMoteurArrete(QStringLiteral("Le moteur de la base s'est arrêté en %1 (%2)%3")
                            .arg(quoi, comment, detail.isEmpty() ? QString() : QStringLiteral(" : ") + detail),
                        f.Signal, SignalDeFin(f.Signal));
}

} // namespace

void RestaurerBaseIsolee(const QString& fichier, const QString& base, const LigneService& lignes)
{
    Servir({QStringLiteral("restaurer"), fichier, base}, QStringLiteral("restaurant ") + fichier, lignes);
}

void SauvegarderBaseIsolee(const QString& base, const QString& fichier, const LigneService& lignes)
{
    Servir({QStringLiteral("sauvegarder"), base, fichier}, QStringLiteral("sauvegardant ") + base, lignes);
}

QStringList ValiderBaseIsolee(const QString& base, int delaiVerrouSecondes)
{
    QStringList r;
    Servir({QStringLiteral("valider"), base, QString::number(delaiVerrouSecondes)}, QStringLiteral("validant ") + base,
           [&](const QString& l) { r << l; });
    return r;
}

void OuvrirBaseIsolee(const QString& base)
{
    Servir({QStringLiteral("ouvrir"), base}, QStringLiteral("ouvrant ") + base, {});
}

int ServirMoteurIsole(int argc, char** argv)
{
    // A stop ends the engine's work before the process, within a bound
    // below the parent's silence: past it, ended all the same.
    FinirSurSignauxDeFin([] { ArreterSurSignal(10000); });
    // Descriptor 3 is where its parent hears it: never run by hand.
    if (argc < 3 || ::fcntl(3, F_GETFD) < 0)
        return Usage();
    // Its engine ends without its shutdown (below), which leaves its trace
    // file: those of the children before it go, when nothing holds them.
    if (const QString verrous = VerrousEnService(); !verrous.isEmpty())
        RetirerTracesFinies(verrous);
    const QByteArray verbe = argv[1];
    if (!((verbe == "restaurer" && argc == 4) || (verbe == "sauvegarder" && argc == 4) || (verbe == "valider" && argc == 4)
          || (verbe == "ouvrir" && argc == 3)))
        return Usage();
    const LigneService dire = [](const QString& l) { Ecrire(QByteArray(TagLigne) + ' ' + Encode(l)); };
    int code = 0;
    try {
        if (verbe == "restaurer") {
            RestaurerBase(ParametresService{}, QFile::decodeName(argv[2]), QFile::decodeName(argv[3]), dire);
        } else if (verbe == "sauvegarder") {
            // The file its parent made, written by its descriptor: a link
            // put at its name meanwhile is never followed.
            const int fd = ::open(argv[3], O_WRONLY | O_NOFOLLOW);
            struct stat s {};
            if (fd < 0 || ::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode))
                throw EPilote(QStringLiteral("Le fichier de la sauvegarde %1 ne s'ouvre pas.").arg(QFile::decodeName(argv[3])));
            SauvegarderBase(ParametresService{}, QFile::decodeName(argv[2]), QStringLiteral("/proc/self/fd/%1").arg(fd), dire);
            ::close(fd);
        } else if (verbe == "valider") {
            // Its lines as they come: its parent hears it work.
            ValiderBaseEnLigne(ParametresService{}, QFile::decodeName(argv[2]), std::atoi(argv[3]), dire);
        } else {
            ParametresAttachement p;
            p.Base = QFile::decodeName(argv[2]);
            p.Embarque = true;
            auto att = Attachement::Attacher(p);
            {
                Transaction t(*att, true);
                t.Demarrer();
                // What every attachment reads: its relations and their fields.
                Instruction i(t, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS R JOIN RDB$RELATION_FIELDS F "
                                                "ON F.RDB$RELATION_NAME = R.RDB$RELATION_NAME"));
                i.Executer();
                while (i.Suivante()) {
                }
                i.Fermer();
                t.Valider();
            }
            att->Detacher();
        }
        Ecrire(TagFini);
    } catch (const EBase& e) {
        Ecrire(QByteArray(TagBase) + ' ' + Encode(e.Message()) + ' ' + Encode(e.SqlState()));
        for (const ArgumentStatut& a : e.Statut())
            Ecrire(QByteArray(TagArgument) + ' ' + QByteArray::number(a.Type) + ' ' + QByteArray::number(a.Nombre) + ' ' +
                   Encode(a.Texte));
        code = 1;
    } catch (const std::exception& e) {
        Ecrire(QByteArray(TagPilote) + ' ' + Encode(MessageDe(e)));
        code = 1;
    }
    // The stop's own thread ends the process by its signal: a work cut by
    // the engine's stop says nothing of its own.
    while (ArretDemande() != 0)
        ::pause();
    // Ended without the engine's shutdown: the service has detached and the
    // file is whole, and a shutdown right after a restore may fall over,
    // which would tell the parent the engine fell reading the backup.
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace zov::fb
