#pragma once
// A small tmpfs of its own, mounted for one test and filled up on demand:
// the full disk of a workstation. Mounting needs root; Raison() says why
// the test cannot run when it is refused.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace zov::test {

class DisquePlein {
public:
    // ko: the size of the file system, in kibibytes (whole pages).
    DisquePlein(const QString& point, qint64 ko)
        : FPoint(point)
    {
        QDir().mkpath(point);
        const QByteArray options = "size=" + QByteArray::number(ko) + "k,mode=0755";
        if (::mount("tmpfs", QFile::encodeName(point).constData(), "tmpfs", 0, options.constData()) == 0)
            FMonte = true;
        else
            FRaison = QStringLiteral("montage d'un tmpfs refusé : %1").arg(QString::fromLocal8Bit(strerror(errno)));
    }
    ~DisquePlein()
    {
        if (FMonte)
            ::umount2(QFile::encodeName(FPoint).constData(), MNT_DETACH);
    }
    DisquePlein(const DisquePlein&) = delete;
    DisquePlein& operator=(const DisquePlein&) = delete;

    bool Monte() const { return FMonte; }
    const QString& Raison() const { return FRaison; }
    const QString& Point() const { return FPoint; }

    // Writes a filler file until the file system has no page left.
    void Remplir()
    {
        QFile f(FPoint + QStringLiteral("/remplissage"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray bloc(4096, 'x');
        while (f.write(bloc) == bloc.size()) {
        }
        f.close();
        // The last partial page too.
        QFile g(FPoint + QStringLiteral("/remplissage2"));
        if (g.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            while (g.write("x", 1) == 1) {
            }
    }

private:
    QString FPoint;
    bool FMonte = false;
    QString FRaison;
};

} // namespace zov::test
