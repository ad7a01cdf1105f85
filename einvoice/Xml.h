#pragma once
// A small forward-only XML writer for the e-invoices: one element per line,
// two spaces of indentation per level, LF line ends, no empty elements (a
// leaf whose value is blank is left out), no comments and no mixed content.
// It knows no vocabulary: names and prefixes come from the callers, which
// balance Ouvrir and Fermer.
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QStringList>

namespace zov {

class TxEcrivainXml {
public:
    // Starts with the declaration line.
    TxEcrivainXml();

    // attributs: already formed by AttributXml (each begins with a blank), or empty.
    void Ouvrir(const QString& balise, const QString& attributs = QString());
    void Fermer();
    // Nothing at all when the value is blank; otherwise the value trimmed and escaped.
    void Element(const QString& balise, const QString& valeur, const QString& attributs = QString());
    // The text so far; callers encode it in UTF-8 without a byte-order mark.
    const QString& Texte() const { return FTexte; }

private:
    void Indenter();
    QString FTexte;
    QStringList FPile;
};

// True when every character is one XML 1.0 admits: tab, LF, CR, U+0020 to
// U+D7FF, U+E000 to U+FFFD and the planes above (a lone surrogate is not).
bool CaracteresXml10(const QString& texte);
// The text without the characters XML 1.0 does not admit.
QString SansCaracteresHorsXml10(const QString& texte);

// & < > " ' as entities, and the characters below 32 other than tab, LF and CR dropped.
QString EchapperXml(const QString& texte);
// ` nom="valeur"`, the value escaped and not trimmed.
QString AttributXml(const QString& nom, const QString& valeur);
// "0.00": the amount with two decimals, half to even.
QString MontantXml(Monnaie montant);
// "0.######": quantities and unit prices.
QString QuantiteXml(double valeur);
// "0.##": rates and percentages.
QString PourcentageXml(double valeur);

} // namespace zov
