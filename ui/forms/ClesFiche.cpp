/*
 * Builds and takes apart record keys as plain strings, with the writers, the prefix tests and the
 * readers sharing one set of prefix constants. A key that is just a number matches none of the
 * tests.
 */
#include "ui/forms/ClesFiche.h"

#include "core/Types.h"

namespace zov {

namespace {

const QLatin1String Copie("COPIER:"), Nouveau("NOUVEAU:"), Attente("ATTENTE:");

} // namespace

QString CleCopie(const QString& id) { return Copie + id; }

QString CleCopie(qint64 id) { return CleCopie(QString::number(id)); }

// Values are joined unescaped, so they must not contain '|', where ValeurCleNouveau splits; an '='
// inside a value is kept.
QString CleNouveau(std::initializer_list<std::pair<QString, QString>> valeurs)
{
    QString r = Nouveau;
    bool premier = true;
    for (const auto& [nom, valeur] : valeurs) {
        if (!premier)
            r += u'|';
        r += nom + u'=' + valeur;
        premier = false;
    }
    return r;
}

QString CleAttente(qint64 numero, qint64 ticks)
{
    return Attente + QString::number(numero) + u':' + QString::number(ticks);
}

bool EstCleCopie(const QString& cle, Qt::CaseSensitivity casse) { return cle.startsWith(Copie, casse); }

bool EstCleNouveau(const QString& cle, Qt::CaseSensitivity casse) { return cle.startsWith(Nouveau, casse); }

bool EstCleEnAttente(const QString& cle) { return cle.startsWith(Attente, Qt::CaseInsensitive); }

// Does not test the prefix: it drops the first seven characters of whatever it gets, so call
// EstCleCopie first. "copier: 42" gives 42.
qint64 IdDeCleCopie(const QString& cle)
{
    bool ok = false;
    const qint64 v = Rogner(cle.mid(Copie.size())).toLongLong(&ok);
    return ok ? v : 0;
}

QString ValeurCleNouveau(const QString& cle, const QString& nom)
{
    if (!EstCleNouveau(cle))
        return {};
    const QString prefixe = nom + u'=';
    for (const QString& part : cle.mid(Nouveau.size()).split(u'|'))
        if (part.startsWith(prefixe, Qt::CaseInsensitive))
            return Rogner(part.mid(prefixe.size()));
    return {};
}

} // namespace zov
