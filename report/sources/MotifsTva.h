#pragma once
// The legal ground a document gives for each of its amounts without VAT:
// the small-business exemption only for a company under that regime, the
// intra-community supply and the reverse charge by their own mentions, and
// every other VAT code by the exemption reason it carries (exemption,
// export, margin scheme). The print and the e-invoice ask the same rule, so
// the paper and the file cite the same articles.
#include "data/documents/Ventes.h"
#include "data/reference/Mentions.h"

#include <QString>
#include <QVector>

namespace zov::report {

// A row of table TVA as the rule reads it, every text trimmed.
struct TxCodeTvaMotif {
    QString Code;
    QString Libelle;
    QString Categorie; // EN 16931 category: "E", "K", "G", "AE"...
    QString Vatex;
    QString Motif;
};

struct TxMotifsTvaNulle {
    // The situations of the mentions table: smFranchise, smExoneration
    // (an intra-community supply), smAutoliquidation.
    TxSituationsMention Situations = 0;
    // One printed mention per other zero-rated VAT code, in the order the
    // document first uses it: group "EXONERATION", the code's label as
    // object, its reason as text.
    QVector<TxMention> Motifs;
};

// The VAT codes of the document's counted amounts (lines, carriage, fees,
// free footer lines) whose rate is 0 and whose amount is not, each once, in
// the order of the document.
QStringList CodesTvaNulle(const TxPieceVente& piece);

// What the document cites. The franchise regime is the company's
// (TxRenseignements::RegimeTva); an unknown code gives no ground at all, so
// that no article that does not apply is ever printed.
TxMotifsTvaNulle MotifsTvaNulle(const TxPieceVente& piece, const QVector<TxCodeTvaMotif>& codes,
                                const QString& regimeTva);

// The mentions to print: those of the situations, then the reasons of the
// other codes before the group « AUTRE », a reason already printed word for
// word not repeated.
QVector<TxMention> MentionsAvecMotifs(const QVector<TxMention>& mentions, const QVector<TxMention>& motifs);

} // namespace zov::report
