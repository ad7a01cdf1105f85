/*
 * Works out indentation from the block words that StructuresScript finds. A line is reduced to a
 * balance of openings and closings, which gives the depth of the next line. When the line closes
 * or divides a block, the structures of the whole text are searched for its opening line, and that
 * line's depth decides. Errors on the way are caught and lead to leaving the line as it is.
 */
#include "report/designer/IndentationScript.h"

#include "report/designer/ColorationScript.h"
#include "report/designer/StructuresScript.h"

#include <QStringList>

namespace zov::report {

namespace {

struct TxLectureLigne {
    TxBilanLigne Bilan = blAucun;
    bool MilieuDabord = false; // the first structure word is a middle one
};

TxLectureLigne Lire(const QString& ligne)
{
    TxLectureLigne r;
    try {
        QString l = ligne;
        l.replace(u'\r', u' ').replace(u'\n', u' ');
        const QVector<TxEvenementStructure> ev = xEvenementsDeLaLigne(xJetonsDeLaLigne(l, 1));
        int total = 0;
        for (const TxEvenementStructure& e : ev)
            total += e.Sorte == evOuvre ? 1 : e.Sorte == evFerme ? -1 : 0;
        r.MilieuDabord = !ev.isEmpty() && ev.first().Sorte == evMilieu;
        r.Bilan = total > 0 ? blOuvre : total < 0 ? blFerme : r.MilieuDabord ? blMilieu : blAucun;
    } catch (...) {
        r = {};
    }
    return r;
}

} // namespace

int32_t xIndentation(const QString& ligne)
{
    int32_t n = 0;
    for (QChar c : ligne) {
        if (c == u' ')
            ++n;
        else if (c == u'\t')
            n = (n / 4 + 1) * 4;
        else
            break;
    }
    return n;
}

TxBilanLigne xBilanDeLaLigne(const QString& ligne) { return Lire(ligne).Bilan; }

// A middle word keeps the depth here, since one line does not tell which block it belongs to;
// xIndentationsAuRetour finds that out. Negative depths count as 0.
int32_t xIndentationSuivante(const QString& ligne, int32_t indentation)
{
    const int32_t i = std::max(indentation, 0);
    switch (xBilanDeLaLigne(ligne)) {
    case blOuvre: return i + 2;
    case blFerme: return std::max(i - 2, 0);
    default: return i;
    }
}

TxIndentationsRetour xIndentationsAuRetour(const QString& texte, int32_t ligne)
{
    TxIndentationsRetour r;
    try {
        const QStringList lignes = xLignes(texte);
        if (ligne < 1 || ligne > lignes.size())
            return r;
        const QString& courante = lignes[ligne - 1];
        const int32_t actuelle = xIndentation(courante);
        r.Suivante = xIndentationSuivante(courante, actuelle);
        const TxLectureLigne lecture = Lire(courante);
        TxBilanLigne bilan = lecture.Bilan;
        // A line such as "Sinon Si b Alors" adds up to an opening, yet it has to line up with the
        // block it divides, so it is treated as a middle line.
        if (bilan == blOuvre && lecture.MilieuDabord)
            bilan = blMilieu;
        if (bilan != blFerme && bilan != blMilieu)
            return r;
        // xStructures also returns blocks not yet closed, so a middle word finds its block while
        // the script is being typed. The list is in text order: if one line closes several blocks,
        // the outermost sets the depth.
        for (const TxStructure& s : xStructures(texte)) {
            if (s.Ouverture.Vide() || s.Ouverture.Ligne >= ligne)
                continue;
            bool bloc = false;
            if (bilan == blFerme)
                bloc = !s.Fermeture.Vide() && s.Fermeture.Ligne == ligne;
            else
                for (const TxEtendue& m : s.Intermediaires)
                    bloc = bloc || m.Ligne == ligne;
            if (!bloc)
                continue;
            // The branches of a Selon sit one level inside it: with Selon at 4, its branch line
            // goes to 6 and the next line to 8. The Sinon of a Si goes back to the Si itself.
            const int32_t cible = xIndentation(lignes[s.Ouverture.Ligne - 1])
                + (bilan == blMilieu && s.Sorte == sbSelon ? 2 : 0);
            if (cible != actuelle)
                r.Ligne = cible;
            r.Suivante = bilan == blFerme ? cible : cible + 2;
            return r;
        }
    } catch (...) {
        r.Ligne = -1;
    }
    return r;
}

} // namespace zov::report
