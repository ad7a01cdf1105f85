#include "platform/fb/MoteurIsole.h"
#include "platform/rtl/Processus.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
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
               "Restaure une sauvegarde avec le moteur embarqué, dans ce seul processus ; "
               "le programme ZovRivura le lance lui-même.\n",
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

void RestaurerBaseIsolee(const QString& fichier, const QString& base, const LigneService& lignes)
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
    const TxFinEnfant f = LancerEtAttendre(programme, {QStringLiteral("restaurer"), fichier, base}, lire, &erreurs,
                                           [](qint64 pid) {
                                               if (SurMoteurIsoleLance)
                                                   SurMoteurIsoleLance(pid);
                                           });
    if (!f.Lance)
        throw EMoteurIntrouvable(QStringLiteral("Le programme %1 ne se lance pas : %2").arg(programme, f.Erreur));
    if (f.Signal == 0 && f.Code == 0 && fini)
        return;
    if (f.Signal == 0 && refusBase)
        throw EBase(message, statut, sqlState);
    if (f.Signal == 0 && pilote)
        throw EPilote(message);
    const QString comment = f.Signal ? QStringLiteral("le signal %1").arg(f.Signal) : QStringLiteral("le code %1").arg(f.Code);
    QString detail = QString::fromUtf8(erreurs).trimmed();
    if (detail.size() > 2000)
        detail = detail.right(2000);
    throw EMoteurArrete(QStringLiteral("Le moteur de la base s'est arrêté en restaurant %1 (%2)%3")
                            .arg(fichier, comment, detail.isEmpty() ? QString() : QStringLiteral(" : ") + detail),
                        f.Signal);
}

int ServirMoteurIsole(int argc, char** argv)
{
    // Descriptor 3 is where its parent hears it: never run by hand.
    if (argc != 4 || std::strcmp(argv[1], "restaurer") != 0 || ::fcntl(3, F_GETFD) < 0)
        return Usage();
    const QString fichier = QFile::decodeName(argv[2]);
    const QString base = QFile::decodeName(argv[3]);
    int code = 0;
    try {
        RestaurerBase(ParametresService{}, fichier, base,
                      [](const QString& l) { Ecrire(QByteArray(TagLigne) + ' ' + Encode(l)); });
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
    // Ended without the engine's shutdown: the service has detached and the
    // file is whole, and a shutdown right after a restore may fall over,
    // which would tell the parent the engine fell reading the backup.
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace zov::fb
