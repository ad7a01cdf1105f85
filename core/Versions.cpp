/*
 * Holds the build's version text, and orders and shortens version texts part by part. Both
 * functions read numbers through Partie, so a missing or non-numeric part counts as 0 in either.
 */
#include "core/Versions.h"

#include <QStringList>

#ifndef ZOV_VERSION_PROGRAMME
#error "ZOV_VERSION_PROGRAMME vient de project(ZovRivura VERSION ...) (core/CMakeLists.txt)"
#endif

namespace zov {

const char VersionProgramme[] = ZOV_VERSION_PROGRAMME;

namespace {

int32_t Partie(const QStringList& parties, qsizetype i)
{
    if (i >= parties.size())
        return 0;
    bool ok = false;
    const int32_t n = parties[i].trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

int32_t ComparerVersions(const QString& a, const QString& b)
{
    const QStringList pa = a.trimmed().split(u'.');
    const QStringList pb = b.trimmed().split(u'.');
    const qsizetype n = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int32_t x = Partie(pa, i);
        const int32_t y = Partie(pb, i);
        // The first differing part decides: 2.0 against 1.9 stops at 2 and 1.
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

QString VersionAffichable(const QString& version)
{
    const QString v = version.trimmed();
    const QStringList p = v.split(u'.');
    if (p.size() < 2)
        return v;
    QString r = p[0] + u'.' + p[1];
    // A third part that reads as 0 is dropped, so 1.3.beta shows as 1.3.
    if (p.size() >= 3 && Partie(p, 2) != 0)
        r += u'.' + p[2];
    return r;
}

} // namespace zov
