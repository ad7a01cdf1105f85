/*
 * Collects the zero-rated VAT codes a sales document uses, turns them into situation flags and
 * printed reasons, then slots those reasons into the mentions to print. CodesTvaNulle feeds
 * MotifsTvaNulle, whose reasons are in the form MentionsAvecMotifs takes. Codes and reason texts
 * are trimmed and compared without case, so spelling variants meet. Nothing is kept between calls.
 */
#include "report/sources/MotifsTva.h"

#include "core/Types.h"

#include <algorithm>

namespace zov::report {

namespace {

bool Meme(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The first spelling met is the one kept: "e1" after "E1 " adds nothing.
void Noter(QStringList& codes, const QString& code)
{
    const QString c = Rogner(code);
    for (const QString& d : std::as_const(codes))
        if (Meme(c, d))
            return;
    codes << c;
}

// A reason is printed as a sentence.
QString Phrase(const QString& motif)
{
    const QString t = Rogner(motif);
    if (t.isEmpty() || t.endsWith(u'.') || t.endsWith(u'!') || t.endsWith(u'?'))
        return t;
    return t + u'.';
}

QString SansPoint(const QString& t)
{
    QString r = Rogner(t);
    while (r.endsWith(u'.'))
        r.chop(1);
    return Rogner(r);
}

} // namespace

QStringList CodesTvaNulle(const TxPieceVente& piece)
{
    QStringList codes;
    // A negative line counts here, since only a zero amount is left out. The code is not tested
    // for blank, so an article line without one still makes the list non-empty.
    for (const TxLigneVente& l : piece.Lignes)
        if (l.EstArticle() && l.Compte() && !l.MontantHt.EstNul() && l.TauxTva == 0)
            Noter(codes, l.CodeTva);
    // Footer amounts are stricter than lines: they must be above zero and carry a code.
    const auto charge = [&](Monnaie montant, const QString& code, double taux) {
        if (montant > Monnaie() && taux == 0 && !Rogner(code).isEmpty())
            Noter(codes, code);
    };
    charge(piece.PortHt, piece.PortCodeTva, piece.PortTauxTva);
    charge(piece.FraisHt, piece.FraisCodeTva, piece.FraisTauxTva);
    for (const TxLigneLibre& l : piece.Libres)
        charge(l.Montant, l.CodeTva, l.TauxTva);
    return codes;
}

TxMotifsTvaNulle MotifsTvaNulle(const TxPieceVente& piece, const QVector<TxCodeTvaMotif>& codes, const QString& regimeTva)
{
    TxMotifsTvaNulle r;
    const QStringList utilises = CodesTvaNulle(piece);
    if (utilises.isEmpty())
        return r;
    // Reached only with a zero-rated amount, so the franchise flag is not raised for a document
    // without one.
    const bool franchise = Meme(Rogner(regimeTva), QStringLiteral("FRANCHISE"));
    if (franchise)
        r.Situations |= smFranchise;
    for (const QString& code : utilises) {
        const TxCodeTvaMotif* t = nullptr;
        for (const TxCodeTvaMotif& c : codes)
            if (Meme(Rogner(c.Code), code)) {
                t = &c;
                break;
            }
        if (!t)
            continue;
        const QString categorie = Rogner(t->Categorie).toUpper();
        const QString vatex = Rogner(t->Vatex).toUpper();
        if (categorie == u"K" || vatex == u"VATEX-EU-IC") {
            r.Situations |= smExoneration;
            continue;
        }
        if (categorie == u"AE" || vatex == u"VATEX-EU-AE") {
            r.Situations |= smAutoliquidation;
            continue;
        }
        // Under the franchise the 293 B mention is the ground of every code
        // that names no other.
        if (vatex == u"VATEX-FR-FRANCHISE" || (franchise && vatex.isEmpty()))
            continue;
        const QString motif = Phrase(t->Motif);
        if (motif.isEmpty())
            continue;
        TxMention m;
        m.Groupe = QStringLiteral("EXONERATION");
        m.Objet = Rogner(t->Libelle).isEmpty() ? t->Code : Rogner(t->Libelle);
        m.Texte = motif;
        m.Quand = QStringLiteral("EXONERATION");
        // Two codes with the same reason give one mention, under the label of the first.
        if (std::none_of(r.Motifs.begin(), r.Motifs.end(), [&](const TxMention& d) { return Meme(d.Texte, motif); }))
            r.Motifs << m;
    }
    return r;
}

QVector<TxMention> MentionsAvecMotifs(const QVector<TxMention>& mentions, const QVector<TxMention>& motifs)
{
    QVector<TxMention> r;
    // Without an "AUTRE" group the place stays at the end, and the second mid() below adds
    // nothing.
    qsizetype place = mentions.size();
    for (qsizetype i = 0; i < mentions.size(); ++i)
        if (mentions[i].Groupe == u"AUTRE") {
            place = i;
            break;
        }
    r << mentions.mid(0, place);
    // Final full stops are ignored here because Phrase adds one: a stored "Export" and a reason
    // "Export." count as the same text.
    for (const TxMention& m : motifs)
        if (std::none_of(mentions.begin(), mentions.end(),
                         [&](const TxMention& d) { return Meme(SansPoint(d.Texte), SansPoint(m.Texte)); }))
            r << m;
    r << mentions.mid(place);
    return r;
}

} // namespace zov::report
