#pragma once
// The legal ground a document gives for each of its amounts without VAT,
// and what that ground needs to hold: the small-business exemption only for
// a company under that regime, the intra-community supply and the reverse
// charge by their own mentions and for a customer identified for VAT, the
// export for a customer outside the EU, and every other VAT code by the
// exemption reason it carries (exemption, margin scheme). The print, the
// e-invoice and the checks before numbering ask this one rule, so that the
// paper and the file cite the same articles and no document numbers an
// exemption whose conditions fail.
#include "data/reference/Mentions.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace zov {

class TxRequete;

// What the exemption of a code needs.
enum class TxConditionExoneration {
    ceAucune,
    ceNumeroTvaAutreEtat, // intra-community supply: a VAT number of another member state
    ceNumeroTva,          // reverse charge: the customer's VAT number
    ceHorsUe,             // export: a customer outside the EU
    ceFranchise,          // small-business exemption: the company under that regime
};

// A row of table TVA as the rule reads it, every text trimmed.
struct TxCodeTvaMotif {
    QString Code;
    QString Libelle;
    QString Categorie;       // EN 16931 category: "S", "E", "K", "G", "AE"...
    QString CodeExoneration; // VATEX code
    QString Motif;

    bool LivraisonIntracom() const; // category K or VATEX-EU-IC
    bool Autoliquidation() const;   // category AE or VATEX-EU-AE
    bool Exportation() const;       // category G or VATEX-EU-G
    bool Franchise() const;         // VATEX-FR-FRANCHISE
    bool Marge() const;             // VATEX-EU-F, the margin scheme of second-hand goods
    TxConditionExoneration Condition() const;
};

// The ground one code gives, as the e-invoice carries it.
struct TxMotifCode {
    QString Categorie;
    QString Vatex;
    QString Motif;
};

struct TxMotifsTvaNulle {
    // The situations of the mentions table: smFranchise, smExoneration (an
    // intra-community supply), smAutoliquidation; smEscompte is the
    // document's (data/documents/TvaPiece.h).
    TxSituationsMention Situations = 0;
    // One printed mention per other zero-rated VAT code, in the order the
    // document first uses it: group "EXONERATION", the code's label as
    // object, its reason as text.
    QVector<TxMention> Motifs;
};

// The query every reader of the codes runs, and its rows read; a failed read
// raises: no document is printed or sent without its ground.
QString SqlCodesTvaMotifs();
QVector<TxCodeTvaMotif> LireCodesTvaMotifs(TxRequete& requete);
// On the current connection.
QVector<TxCodeTvaMotif> LireCodesTvaMotifs();
// The code (ignoring case), or null.
const TxCodeTvaMotif* CodeTvaMotif(const QVector<TxCodeTvaMotif>& codes, const QString& code);

// "FRANCHISE", whatever its case and blanks.
bool RegimeEnFranchise(const QString& regimeTva);

// The ground of one code: its category, VATEX code and reason; an exempt
// code ("E") that names no VATEX code takes, under the franchise, the
// article 293 B.
TxMotifCode MotifDuCode(const TxCodeTvaMotif& code, const QString& regimeTva);

// What a document cites for its zero-rated codes (each once, in the order of
// the document). An unknown code gives no ground at all, so that no article
// that does not apply is ever printed.
TxMotifsTvaNulle MotifsTvaNulle(const QStringList& codesUtilises, const QVector<TxCodeTvaMotif>& codes,
                                const QString& regimeTva);

// The mentions to print: those of the situations, then the reasons of the
// other codes before the group « AUTRE », a reason already printed word for
// word not repeated.
QVector<TxMention> MentionsAvecMotifs(const QVector<TxMention>& mentions, const QVector<TxMention>& motifs);

} // namespace zov
