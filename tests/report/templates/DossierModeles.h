#pragma once
// A templates folder in a temporary folder: template files written from
// their identity, read back as bytes, and the names a folder holds.
#include "tests/support/Texte.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Failures show the texts, not their code units.
namespace zov::test {

inline QByteArray TexteModele(const QString& type, int numero, const QString& libelle, const QString& corps = {})
{
    return (QStringLiteral("; Modèle d'essai\nmodele\n  type      %1\n  numero    %2\n  libelle   \"%3\"\nfin\n\nbloc Corps\n"
                           "  hauteur 5\nfin\n")
                .arg(type)
                .arg(numero)
                .arg(libelle)
            + corps)
        .toUtf8();
}

class TxDossierModeles {
public:
    QTemporaryDir Temp;
    QString D = Temp.path();

    QString Chemin(const QString& relatif) const { return D + u'/' + relatif; }

    QString EcrireOctets(const QString& relatif, const QByteArray& octets) const
    {
        const QString c = Chemin(relatif);
        QDir().mkpath(QFileInfo(c).path());
        QFile f(c);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << relatif.toStdString();
        f.write(octets);
        return c;
    }
    QString Ecrire(const QString& relatif, const QString& type, int numero, const QString& libelle,
                   const QString& corps = {}) const
    {
        return EcrireOctets(relatif, TexteModele(type, numero, libelle, corps));
    }
    // "<type>/<n> <libellé>.modele" with the same identity in its header.
    QString Parametrage(const QString& type, int numero, const QString& libelle, const QString& corps = {}) const
    {
        return Ecrire(QStringLiteral("%1/%2 %3.modele").arg(type).arg(numero).arg(libelle), type, numero, libelle, corps);
    }
    QByteArray Lire(const QString& relatif) const
    {
        QFile f(relatif.startsWith(u'/') ? relatif : Chemin(relatif));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    // The names of a folder, sorted; "<absent>" when it does not exist.
    QStringList Noms(const QString& relatif = {}) const
    {
        QDir d(relatif.isEmpty() ? D : Chemin(relatif));
        if (!d.exists())
            return {QStringLiteral("<absent>")};
        return d.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

inline QDateTime Quand(int h, int m, int s, int jour = 16) { return QDateTime(QDate(2026, 12, jour), QTime(h, m, s)); }

} // namespace zov::test
