/*
 * Keeps the process-wide table from screen keys to view factories, and the record last noted by a
 * form. Writing and reading both pass through CleRegistre, so keys match without regard to case.
 */
#include "ui/foundation/Registre.h"

#include "core/Types.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

namespace zov {

namespace {

QHash<QString, TxClasseVue>& Classes()
{
    // Built on first use, so a registration made during static initialisation finds the table
    // ready.
    static QHash<QString, TxClasseVue> classes;
    return classes;
}

QString CleRegistre(const QString& cle) { return QLocale().toUpper(cle); }

} // namespace

void TxRegistreVues::Enregistrer(const QString& cle, TxClasseVue classe) { Classes().insert(CleRegistre(cle), classe); }

TxClasseVue TxRegistreVues::Classe(const QString& cle) { return Classes().value(CleRegistre(cle)); }

bool TxRegistreVues::EstInscrite(const QString& cle)
{
    // A key stored with an empty function counts as not registered, as in Cles.
    const auto it = Classes().constFind(CleRegistre(cle));
    return it != Classes().constEnd() && bool(*it);
}

QStringList TxRegistreVues::Cles()
{
    QStringList cles;
    for (auto it = Classes().constBegin(); it != Classes().constEnd(); ++it)
        if (*it)
            cles << it.key();
    cles.sort();
    return cles;
}

// For example « ventes.devis » gives VENTES_DEVIS.
QString TypeEditionDeCle(const QString& cle)
{
    const QString c = Rogner(cle);
    if (c.compare(QLatin1String("TIERS.CLIENTS"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("CLIENTS");
    return QLocale().toUpper(c).replace(u'.', u'_');
}

TxDernierEnregistrement& DernierEnregistrement()
{
    static TxDernierEnregistrement dernier;
    return dernier;
}

void NoterEnregistrement(const QString& cleVue, const QString& cleEnreg, bool creation)
{
    TxDernierEnregistrement& d = DernierEnregistrement();
    // The braces read the old Numero before the assignment overwrites it.
    d = {cleVue, cleEnreg, creation, d.Numero + 1};
}

} // namespace zov
