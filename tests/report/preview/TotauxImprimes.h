#pragma once
// A printed document read back as the shipped templates lay it out, from
// pdftotext -layout: the lines' table, the VAT breakdown and the footer's
// labels and amounts, amounts in cents.
#include "core/Types.h"
#include "platform/rtl/Monnaie.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <utility>

namespace zov::test {

// An amount as printed ("1 234,56", "-7,27"), in cents; false when the text
// is none.
inline bool CentimesImprimes(QString t, int64_t& centimes)
{
    t = Rogner(t);
    static const QRegularExpression forme(QStringLiteral("^-?\\d{1,3}( \\d{3})*,\\d\\d$"));
    if (!forme.match(t).hasMatch())
        return false;
    const bool moins = t.startsWith(u'-');
    t.remove(u' ').remove(u'-').remove(u',');
    centimes = t.toLongLong() * (moins ? -1 : 1);
    return true;
}

inline int64_t Centimes(Monnaie m) { return m.Unites() / 100; }

inline double NombreImprime(QString t)
{
    t = Rogner(t).remove(u' ').remove(u'%').replace(u',', u'.');
    return t.isEmpty() ? 0 : t.toDouble();
}

// A printed page read as the shipped templates lay it out: the table's rows
// (cells split on two blanks or more), then the footer's labels and amounts.
struct TxPageTotaux {
    QString Entete;                // the table's heading row
    QVector<QStringList> Lignes;   // rows of the table ending with an amount
    QVector<std::pair<QString, int64_t>> Pied; // label -> amount, in order
    QStringList Tva;               // rows of the VAT breakdown
};

inline TxPageTotaux LirePageTotaux(const QString& texte)
{
    TxPageTotaux r;
    static const QRegularExpression cellules(QStringLiteral("\\s{2,}"));
    static const QRegularExpression taux(QStringLiteral("^\\d+(,\\d+)? %$"));
    enum { avant, table, tva, pied } ou = avant;
    for (const QString& ligne : texte.split(u'\n')) {
        const QString l = Rogner(ligne);
        if (l.isEmpty())
            continue;
        if (ou == avant && l.startsWith(QStringLiteral("Référence")) && l.contains(QStringLiteral("Désignation"))) {
            r.Entete = l;
            ou = table;
            continue;
        }
        if (ou == table && l.startsWith(QStringLiteral("Taux TVA"))) {
            ou = tva;
            continue;
        }
        const QStringList c = l.split(cellules, Qt::SkipEmptyParts);
        int64_t montant = 0;
        const bool avecMontant = !c.isEmpty() && CentimesImprimes(c.last(), montant);
        // A document that shows no VAT has no breakdown: its footer follows the table.
        if (ou == table && avecMontant && c.size() == 2 && (c.first().startsWith(QStringLiteral("Total")) || c.first() == u"Prix"))
            ou = pied;
        if (ou == table && avecMontant)
            r.Lignes << c;
        else if (ou == tva && c.size() >= 2 && taux.match(c.first()).hasMatch())
            r.Tva << l;
        else if ((ou == tva || ou == pied) && avecMontant && c.size() >= 2) {
            ou = pied;
            r.Pied.push_back({c[c.size() - 2], montant});
        }
    }
    return r;
}

inline int64_t MontantDuPied(const TxPageTotaux& p, const QString& libelle, bool* trouve = nullptr)
{
    for (const auto& [l, m] : p.Pied)
        if (l == libelle) {
            if (trouve)
                *trouve = true;
            return m;
        }
    if (trouve)
        *trouve = false;
    return 0;
}

} // namespace zov::test
