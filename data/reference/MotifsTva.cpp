/*
 * Classifies VAT codes by their category and exemption code, and derives from that what a document
 * must cite for amounts without VAT. The codes are read once into a vector, which the lookups then
 * search without touching the database. MotifsTvaNulle turns the codes a document uses into
 * situation flags or printed reasons, and MentionsAvecMotifs inserts those reasons into the
 * mentions chosen elsewhere. Texts are trimmed and compared without regard to case almost
 * throughout, so hand-typed codes still match.
 */
#include "data/reference/MotifsTva.h"

#include "core/Connexion.h"
#include "core/TacheFond.h"
#include "core/Types.h"

#include <algorithm>

namespace zov {

namespace {

bool Meme(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A reason is printed as a sentence.
QString Phrase(const QString& motif)
{
    // A blank reason stays empty instead of becoming a lone full stop; MotifsTvaNulle relies on
    // that to skip codes without a reason.
    const QString t = Rogner(motif);
    if (t.isEmpty() || t.endsWith(u'.') || t.endsWith(u'!') || t.endsWith(u'?'))
        return t;
    return t + u'.';
}

// Used for comparing only: Phrase adds a full stop that a stored mention may lack, and without
// this the same sentence would print twice.
QString SansPoint(const QString& t)
{
    QString r = Rogner(t);
    while (r.endsWith(u'.'))
        r.chop(1);
    return Rogner(r);
}

// Upper case here lets the tests below compare with plain equality: a stored "k" counts as "K".
QString CategorieDe(const TxCodeTvaMotif& c) { return Rogner(c.Categorie).toUpper(); }
QString VatexDe(const TxCodeTvaMotif& c) { return Rogner(c.CodeExoneration).toUpper(); }

const QString Motif293B = QStringLiteral("TVA non applicable, article 293 B du CGI");

} // namespace

bool TxCodeTvaMotif::LivraisonIntracom() const { return CategorieDe(*this) == u"K" || VatexDe(*this) == u"VATEX-EU-IC"; }
bool TxCodeTvaMotif::Autoliquidation() const { return CategorieDe(*this) == u"AE" || VatexDe(*this) == u"VATEX-EU-AE"; }
bool TxCodeTvaMotif::Exportation() const { return CategorieDe(*this) == u"G" || VatexDe(*this) == u"VATEX-EU-G"; }
bool TxCodeTvaMotif::Franchise() const { return VatexDe(*this) == u"VATEX-FR-FRANCHISE"; }
bool TxCodeTvaMotif::Marge() const { return VatexDe(*this) == u"VATEX-EU-F"; }

TxConditionExoneration TxCodeTvaMotif::Condition() const
{
    // The first match wins when category and exemption code disagree: category K with VATEX-EU-AE
    // asks for a VAT number of another member state. The margin scheme is not tested and needs no
    // condition.
    if (LivraisonIntracom())
        return TxConditionExoneration::ceNumeroTvaAutreEtat;
    if (Autoliquidation())
        return TxConditionExoneration::ceNumeroTva;
    if (Exportation())
        return TxConditionExoneration::ceHorsUe;
    if (Franchise())
        return TxConditionExoneration::ceFranchise;
    return TxConditionExoneration::ceAucune;
}

QString SqlCodesTvaMotifs()
{
    return QStringLiteral("SELECT CODE, LIBELLE, CATEGORIE_NORME, CODE_EXONERATION, MOTIF_EXONERATION FROM TVA");
}

QVector<TxCodeTvaMotif> LireCodesTvaMotifs(TxRequete& q)
{
    QVector<TxCodeTvaMotif> r;
    // The columns fill the struct by position, in the order set by SqlCodesTvaMotifs; a query
    // passed in from elsewhere must select the same five.
    for (bool l = q.Ouvrir(); l; l = q.Suivant())
        r.push_back({Rogner(q.Champ(0).Texte()), Rogner(q.Champ(1).Texte()), Rogner(q.Champ(2).Texte()),
                     Rogner(q.Champ(3).Texte()), Rogner(q.Champ(4).Texte())});
    return r;
}

QVector<TxCodeTvaMotif> LireCodesTvaMotifs()
{
    auto q = ConnexionCourante().RequeteGardee(SqlCodesTvaMotifs());
    return LireCodesTvaMotifs(*q);
}

// The pointer refers to an element of the caller's vector and is valid only while that vector
// lives and is not changed.
const TxCodeTvaMotif* CodeTvaMotif(const QVector<TxCodeTvaMotif>& codes, const QString& code)
{
    const QString c = Rogner(code);
    for (const TxCodeTvaMotif& t : codes)
        if (Meme(Rogner(t.Code), c))
            return &t;
    return nullptr;
}

bool RegimeEnFranchise(const QString& regimeTva) { return Meme(Rogner(regimeTva), QStringLiteral("FRANCHISE")); }

TxMotifCode MotifDuCode(const TxCodeTvaMotif& code, const QString& regimeTva)
{
    TxMotifCode r{CategorieDe(code), Rogner(code.CodeExoneration), Rogner(code.Motif)};
    // A code with its own VATEX code keeps it, and a reason already entered is kept too; only the
    // gaps are filled. Category "e" with neither gives "E", VATEX-FR-FRANCHISE and the 293 B text.
    if (r.Categorie == u"E" && r.Vatex.isEmpty() && RegimeEnFranchise(regimeTva)) {
        r.Vatex = QStringLiteral("VATEX-FR-FRANCHISE");
        if (r.Motif.isEmpty())
            r.Motif = Motif293B;
    }
    return r;
}

TxMotifsTvaNulle MotifsTvaNulle(const QStringList& codesUtilises, const QVector<TxCodeTvaMotif>& codes,
                                const QString& regimeTva)
{
    TxMotifsTvaNulle r;
    // A document using no such code cites nothing, even for a company under the franchise.
    if (codesUtilises.isEmpty())
        return r;
    const bool franchise = RegimeEnFranchise(regimeTva);
    if (franchise)
        r.Situations |= smFranchise;
    for (const QString& code : codesUtilises) {
        const TxCodeTvaMotif* t = CodeTvaMotif(codes, code);
        if (!t)
            continue;
        // Tested before the franchise, so a company under that regime still gets the flag for an
        // intra-community supply. These codes print no reason of their own, because the flag calls
        // up their mention.
        if (t->LivraisonIntracom()) {
            r.Situations |= smExoneration;
            continue;
        }
        if (t->Autoliquidation()) {
            r.Situations |= smAutoliquidation;
            continue;
        }
        // Under the franchise the 293 B mention is the ground of every code
        // that names no other.
        if (t->Franchise() || (franchise && VatexDe(*t).isEmpty()))
            continue;
        // Exports and the margin scheme have no flag and come through here, cited by the reason on
        // their code.
        const QString motif = Phrase(t->Motif);
        if (motif.isEmpty())
            continue;
        TxMention m;
        m.Groupe = QStringLiteral("EXONERATION");
        m.Objet = Rogner(t->Libelle).isEmpty() ? t->Code : Rogner(t->Libelle);
        m.Texte = motif;
        m.Quand = QStringLiteral("EXONERATION");
        // Two codes with the same reason give one mention, under the label of the code used first.
        if (std::none_of(r.Motifs.begin(), r.Motifs.end(), [&](const TxMention& d) { return Meme(d.Texte, motif); }))
            r.Motifs << m;
    }
    return r;
}

QVector<TxMention> MentionsAvecMotifs(const QVector<TxMention>& mentions, const QVector<TxMention>& motifs)
{
    QVector<TxMention> r;
    // Without an "AUTRE" group the reasons go at the end. For groups EXONERATION, AUTRE, AUTRE the
    // place is 1, so they land between the first and second mentions.
    qsizetype place = mentions.size();
    for (qsizetype i = 0; i < mentions.size(); ++i)
        if (mentions[i].Groupe == u"AUTRE") {
            place = i;
            break;
        }
    r << mentions.mid(0, place);
    // Each reason is compared with the given mentions only, not with the other reasons;
    // MotifsTvaNulle has already removed repeats among those.
    for (const TxMention& m : motifs)
        if (std::none_of(mentions.begin(), mentions.end(),
                         [&](const TxMention& d) { return Meme(SansPoint(d.Texte), SansPoint(m.Texte)); }))
            r << m;
    r << mentions.mid(place);
    return r;
}

} // namespace zov
