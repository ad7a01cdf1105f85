/*
 * Turns the editor's and its dictionary's state into plain answers: strings, indices, rectangles
 * and a painted gutter. Nothing is kept between calls. Recognising, removing and ignoring the
 * script marker all go through xPremiereLigneNonVide. FiltrerDictionnaire yields positions in the
 * dictionary's own lists, and RacineApresFiltre picks a root among them. Search collects the
 * matches in increasing order first, then xOccurrenceDans chooses the one to go to.
 */
#include "ui/designer/ReglesEditeurCode.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "report/designer/Concepteur.h"
#include "report/language/Valeur.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace zov {

namespace {

// The lines of a text, each of CR LF, CR and LF ending one.
QStringList Lignes(const QString& texte)
{
    QStringList r;
    qsizetype debut = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (c != u'\r' && c != u'\n')
            continue;
        r << texte.mid(debut, i - debut);
        if (c == u'\r' && i + 1 < texte.size() && texte[i + 1] == u'\n')
            ++i;
        debut = i + 1;
    }
    // The rest is added even when empty: "a\n" gives "a" and "", and an empty text gives one empty
    // line, so the list is never empty.
    r << texte.mid(debut);
    return r;
}

// filtre must already be folded by SansAccents; only texte is folded here. An empty texte never
// matches, not even an empty filter.
bool Contient(const QString& texte, const QString& filtre)
{
    return !texte.isEmpty() && report::SansAccents(texte).contains(filtre);
}

bool Meme(const QString& a, const QString& b) { return report::MemeTexteSansAccents(a, b); }

QString AutreSiDifferent(const QString& autre, const QString& montre)
{
    return !autre.isEmpty() && !Meme(autre, montre) ? autre : QString();
}

} // namespace

QString xSousTitreEditeur(const QString& libelleType, const QString& libelle, const QString& bloc)
{
    const QString nom = libelle.isEmpty() ? Traduire("Sans nom") : libelle;
    QString r = libelleType.isEmpty() ? nom : libelleType + QStringLiteral("  ·  ") + nom;
    if (!bloc.isEmpty())
        r += QStringLiteral("  ·  ") + Traduire("bloc") + u' ' + bloc;
    return r;
}

QString TexteDeZone(const report::TxZone* zone)
{
    if (!zone)
        return {};
    if (zone->Sorte != report::szChamp)
        return zone->Formule;
    if (zone->Crochets)
        return u'[' + zone->Champ + u']';
    if (!zone->Prefixe.isEmpty())
        return report::NomScript(zone->Prefixe) + u'.' + report::NomScript(zone->Champ);
    return report::NomScript(zone->Champ);
}

QString MarqueModification() { return Traduire("' Script modifié"); }

// Blank is judged on the trimmed line. "\n\nA\nB" returns "A" with reste "B"; when A is the last
// line, reste is empty.
QString xPremiereLigneNonVide(const QString& texte, QString& reste)
{
    const QStringList lignes = Lignes(texte);
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        if (Rogner(lignes[i]).isEmpty())
            continue;
        reste = lignes.mid(i + 1).join(QStringLiteral("\r\n"));
        return lignes[i];
    }
    reste = texte;
    return {};
}

bool xEstMarqueModification(const QString& ligne) { return Meme(Rogner(ligne), MarqueModification()); }

bool xCommenceParMarque(const QString& texte)
{
    QString reste;
    return xEstMarqueModification(xPremiereLigneNonVide(texte, reste));
}

// Removing the marker also drops the blank lines before it and rejoins the rest with CR LF. A text
// without the marker comes back untouched.
QString xSansMarque(const QString& texte)
{
    QString reste;
    return xEstMarqueModification(xPremiereLigneNonVide(texte, reste)) ? reste : texte;
}

bool xMemeScriptHorsMarque(const QString& a, const QString& b) { return report::MemeScript(xSansMarque(a), xSansMarque(b)); }

QString QuestionSuppressionBlocs(const QStringList& blocs)
{
    if (blocs.isEmpty())
        return {};
    const QString debut = blocs.size() == 1
                              ? Format(Traduire("Attention, le bloc %s va être supprimé !"), {blocs[0]})
                              : Format(Traduire("Attention, les blocs %s vont être supprimés !"), {blocs.join(QStringLiteral(", "))});
    return debut + u'\n' + Traduire("Confirmez les modifications du script.");
}

QString xTexteBarreEtat(const TxEtatEditeur& etat)
{
    QString r;
    if (etat.Ligne > 0)
        r = Format(Traduire("Ligne %d, colonne %d"), {etat.Ligne, etat.Colonne});
    if (etat.NbLignes > 0) {
        if (!r.isEmpty())
            r += QStringLiteral("   ·   ");
        r += etat.NbLignes == 1 ? Traduire("1 ligne") : Format(Traduire("%d lignes"), {etat.NbLignes});
    }
    return r;
}

// Leading blanks and case are ignored. Digits are read from index 6, just after "ligne ", up to
// the first other character: "Ligne 12 : x" gives 12, "Ligne : x" gives 0.
int32_t xLigneDuMessage(const QString& message)
{
    qsizetype i = 0;
    while (i < message.size() && message[i].isSpace())
        ++i;
    const QString m = message.mid(i);
    if (!m.toLower().startsWith(QStringLiteral("ligne ")))
        return 0;
    int64_t n = 0;
    bool chiffre = false;
    for (qsizetype k = 6; k < m.size() && m[k] >= u'0' && m[k] <= u'9'; ++k) {
        chiffre = true;
        // Capped at each digit, so a long number stops at INT32_MAX and neither n nor the final
        // cast overflows.
        n = std::min<int64_t>(n * 10 + (m[k].unicode() - u'0'), INT32_MAX);
    }
    return chiffre ? int32_t(n) : 0;
}

// The filter is trimmed and folded once. A root whose own label, table or variable matches keeps
// all its leaves; otherwise it is shown with just the matching ones, and dropped when there are
// none. An empty filter keeps everything, roots without leaves included.
QVector<TxRacineVue> FiltrerDictionnaire(const report::TxDictionnaire& d, const QString& filtre)
{
    const QString f = report::SansAccents(Rogner(filtre));
    QVector<TxRacineVue> vue;
    for (int32_t i = 0; i < d.Racines.size(); ++i) {
        const report::TxRacine& r = d.Racines[i];
        TxRacineVue v;
        v.Racine = i;
        const bool toute =
            f.isEmpty() || Contient(r.Libelle, f) || Contient(r.Table, f) || Contient(r.Variable, f);
        for (int32_t k = 0; k < r.Feuilles.size(); ++k) {
            const report::TxFeuille& l = r.Feuilles[k];
            if (toute || Contient(l.NomEnClair, f) || Contient(l.Reference, f) || Contient(l.TexteScript, f))
                v.Feuilles << k;
        }
        if (toute || !v.Feuilles.isEmpty())
            vue << v;
    }
    return vue;
}

int32_t RacineApresFiltre(const QVector<TxRacineVue>& vue, int32_t choisie)
{
    for (const TxRacineVue& v : vue)
        if (v.Racine == choisie)
            return choisie;
    return vue.isEmpty() ? -1 : vue[0].Racine;
}

int32_t RetrouverRacine(const report::TxDictionnaire& d, const report::TxRacine& r)
{
    for (int32_t i = 0; i < d.Racines.size(); ++i) {
        const report::TxRacine& x = d.Racines[i];
        if (x.Sorte == r.Sorte && Meme(x.Table, r.Table) && Meme(x.Variable, r.Variable) && Meme(x.Libelle, r.Libelle))
            return i;
    }
    return -1;
}

// The reference view tries table, variable, then label; the plain view tries label, then variable,
// and never the table.
QString TexteRacine(const report::TxRacine& r, bool references)
{
    QString t;
    if (references)
        t = !r.Table.isEmpty() ? r.Table : !r.Variable.isEmpty() ? r.Variable : r.Libelle;
    else
        t = !r.Libelle.isEmpty() ? r.Libelle : r.Variable;
    return t.isEmpty() ? Traduire("Sans nom") : t;
}

QString TexteFeuille(const report::TxFeuille& f, bool references)
{
    if (references)
        return !f.Reference.isEmpty() ? f.Reference : f.NomEnClair;
    return !f.NomEnClair.isEmpty() ? f.NomEnClair : f.Reference;
}

QString DetailRacine(const report::TxRacine& r, bool references)
{
    const QString montre = TexteRacine(r, references);
    QString autre = TexteRacine(r, !references);
    if (autre == Traduire("Sans nom") && r.Libelle.isEmpty() && r.Table.isEmpty() && r.Variable.isEmpty())
        autre.clear();
    return AutreSiDifferent(autre, montre);
}

QString DetailFeuille(const report::TxFeuille& f, bool references)
{
    return AutreSiDifferent(TexteFeuille(f, !references), TexteFeuille(f, references));
}

// Both edges are computed from the full width, so rounding leaves no gap or overlap and the last
// column ends on r's right edge. Width 100 in 3 gives columns of 33, 33 and 34 pixels.
QRect DecouperRect(const QRect& r, int n, int i)
{
    if (n <= 0)
        return r;
    const int w = r.width();
    const int g = r.left() + int(int64_t(w) * i / n);
    const int d = r.left() + int(int64_t(w) * (i + 1) / n);
    return QRect(QPoint(g, r.top()), QPoint(d - 1, r.bottom()));
}

// The order sets the priority. With the filter focused but empty, Escape falls through to
// cancelling.
TxActionEchap ActionEchap(bool rechercheAFocus, bool filtreAFocus, const QString& filtre)
{
    if (rechercheAFocus)
        return aeFermerRecherche;
    if (filtreAFocus && !filtre.isEmpty())
        return aeEffacerFiltre;
    return aeAnnuler;
}

namespace {

bool CaractereDeMot(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Case folded for A to Z only: accented letters must match as written.
QChar PliAscii(QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c; }

} // namespace

bool xOccurrenceA(const QString& texte, const QString& mot, int indice, bool casse, bool motEntier)
{
    if (indice < 0 || mot.isEmpty() || texte.size() < indice + mot.size())
        return false;
    for (qsizetype k = 0; k < mot.size(); ++k) {
        const QChar a = texte[indice + k], b = mot[k];
        if (casse ? a != b : PliAscii(a) != PliAscii(b))
            return false;
    }
    // Only the two neighbours of the match are looked at: "total" is refused in "sous_total"
    // because of the "_". Either end of the text counts as a boundary.
    if (motEntier) {
        if (indice > 0 && CaractereDeMot(texte[indice - 1]))
            return false;
        const qsizetype fin = indice + mot.size();
        if (fin < texte.size() && CaractereDeMot(texte[fin]))
            return false;
    }
    return true;
}

QVector<int> xOccurrences(const QString& texte, const QString& mot, bool casse, bool motEntier)
{
    QVector<int> r;
    if (mot.isEmpty() || mot.size() > texte.size())
        return r;
    // indexOf finds the candidates (its folding covers A to Z and more);
    // whether one matches is xOccurrenceA's rule
    const Qt::CaseSensitivity cs = casse ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Restarts one character after each candidate, not after its end, so overlapping matches are
    // kept: "aa" in "aaa" gives 0 and 1.
    for (qsizetype i = texte.indexOf(mot, 0, cs); i >= 0; i = texte.indexOf(mot, i + 1, cs))
        if (xOccurrenceA(texte, mot, int(i), casse, motEntier))
            r << int(i);
    return r;
}

// toutes must be sorted, since lower_bound is a binary search. With {2, 8, 15} and depuis 8,
// forward gives 8 itself and backward 2; forward from 16 wraps to 2, backward from 2 wraps to 15.
int xOccurrenceDans(const QVector<int>& toutes, int depuis, bool versLAvant)
{
    if (toutes.isEmpty())
        return -1;
    if (versLAvant) {
        const auto i = std::lower_bound(toutes.begin(), toutes.end(), depuis);
        return i != toutes.end() ? *i : toutes.first();
    }
    const auto i = std::lower_bound(toutes.begin(), toutes.end(), depuis);
    return i != toutes.begin() ? *(i - 1) : toutes.last();
}

int xOccurrenceSuivante(const QString& texte, const QString& mot, int depuis, bool versLAvant, bool casse,
                        bool motEntier)
{
    return xOccurrenceDans(xOccurrences(texte, mot, casse, motEntier), depuis, versLAvant);
}

int xLargeurGouttiere(int nbLignes, const QFontMetrics& m)
{
    const int chiffres = std::max(int(QString::number(std::max(nbLignes, 1)).size()), 3);
    return m.horizontalAdvance(QString(chiffres, u'0')) + 28;
}

// Rows go down from PremiereLigneVue, the first placed at r's top plus Decalage; a row wholly
// above r is skipped but still advances y. The caret band is painted before the number, which it
// would otherwise cover.
void xPeindreGouttiere(QPainter& p, const QRect& r, const TxEtatGouttiere& e)
{
    const QFontMetrics m = p.fontMetrics();
    const int h = e.HauteurLigne > 0 ? e.HauteurLigne : std::max(1, m.height());
    p.fillRect(r, QColor(0xFA, 0xFB, 0xFC));
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), QColor(0xE4, 0xE8, 0xED));
    int y = r.top() + e.Decalage;
    for (int i = std::max(e.PremiereLigneVue, 1); i <= e.NbLignes && y < r.bottom() + 1; ++i, y += h) {
        if (y + h <= r.top())
            continue;
        const bool caret = i == e.LigneDuCaret;
        if (caret)
            p.fillRect(QRect(r.left(), y, r.width() - 1, h), QColor(0xF4, 0xF8, 0xFD));
        p.setPen(caret ? QColor(0x1B, 0x23, 0x2E) : QColor(0x6A, 0x76, 0x85));
        const QString n = QString::number(i);
        // drawText takes the baseline: the text is centred in the row, then lowered by the ascent.
        // Height 16 and ascent 12 in a row of 20 put it at y + 14.
        p.drawText(QPoint(r.right() + 1 - 12 - m.horizontalAdvance(n), y + (h - m.height()) / 2 + m.ascent()), n);
        if (i == e.LigneErreur) {
            // A quarter of the row, held between 2 and 4. The save and restore keep the brush and
            // antialiasing from reaching later rows.
            const int rayon = std::clamp(h / 4, 2, 4);
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xC9, 0x28, 0x28));
            p.drawRoundedRect(QRect(QPoint(r.left() + 7 - rayon, y + h / 2 - rayon),
                                    QPoint(r.left() + 8 + rayon - 1, y + h / 2 + rayon)),
                              rayon, rayon);
            p.restore();
        }
        if (e.DebutStructure > 0 && i >= e.DebutStructure && i <= e.FinStructure)
            p.fillRect(QRect(r.right() + 1 - 5, y, 2, h), QColor(0x1F, 0x6F, 0xC4));
    }
}

// The size is cut first, so that moving one side in cannot push the other out. In a zone from 0 to
// 999, a left of 900 with width 300 has its right edge moved from 1199 to 999 and its left to 700.
QRect AjusterDansZone(const QRect& r, const QRect& zone)
{
    QRect x = r;
    x.setWidth(std::min(x.width(), zone.width()));
    x.setHeight(std::min(x.height(), zone.height()));
    if (x.right() > zone.right())
        x.moveRight(zone.right());
    if (x.bottom() > zone.bottom())
        x.moveBottom(zone.bottom());
    if (x.left() < zone.left())
        x.moveLeft(zone.left());
    if (x.top() < zone.top())
        x.moveTop(zone.top());
    return x;
}

} // namespace zov
