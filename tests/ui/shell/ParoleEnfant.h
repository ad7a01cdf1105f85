#pragma once

// A test that runs itself again as a child reads what the child saw from
// its standard output: « PREFIXE clé<TAB>valeur », a line each.

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace zov::test {

inline QMap<QString, QString> LignesDeLEnfant(const QString& sortie, const char* prefixe)
{
    const QString debut = QLatin1String(prefixe) + u' ';
    QMap<QString, QString> r;
    for (const QString& l : sortie.split(u'\n')) {
        const qsizetype tab = l.indexOf(u'\t');
        if (l.startsWith(debut) && tab > 0)
            r.insert(l.mid(debut.size(), tab - debut.size()), l.mid(tab + 1));
    }
    return r;
}

inline void DireAuParent(const char* prefixe, const char* cle, const QString& valeur)
{
    QString v = valeur;
    v.replace(u'\n', u' ').replace(u'\r', u' ');
    std::printf("%s %s\t%s\n", prefixe, cle, v.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace zov::test
