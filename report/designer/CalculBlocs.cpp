/*
 * Walks the instruction tree and collects block names into three lists, joined at the end. Both
 * branches of a condition and each case are walked, since nothing is evaluated. A page top or
 * bottom takes precedence over the body wherever it is met, so a name sits in one list at most.
 * The closing blocks of pairs travel up through fins until the enclosing loop, or the top level,
 * has been walked.
 */
#include "report/designer/CalculBlocs.h"

#include "report/language/Valeur.h"

namespace zov::report {

namespace {

bool EstPresent(const QStringList& liste, const QString& nom)
{
    for (const QString& n : liste)
        if (MemeTexteSansAccents(n, nom))
            return true;
    return false;
}

void Retirer(QStringList& liste, const QString& nom)
{
    liste.removeIf([&](const QString& n) { return MemeTexteSansAccents(n, nom); });
}

} // namespace

void TxCalculBlocs::AjouterHaut(const QString& nom)
{
    const QString n = nom.trimmed();
    if (n.isEmpty())
        return;
    // The body gives the name up even when it was met there first; between top and bottom, the
    // first declaration wins.
    Retirer(FCorps, n);
    if (!EstPresent(FHauts, n) && !EstPresent(FBas, n))
        FHauts.append(n);
}

void TxCalculBlocs::AjouterBas(const QString& nom)
{
    const QString n = nom.trimmed();
    if (n.isEmpty())
        return;
    Retirer(FCorps, n);
    if (!EstPresent(FHauts, n) && !EstPresent(FBas, n))
        FBas.append(n);
}

void TxCalculBlocs::AjouterCorps(const QString& nom)
{
    const QString n = nom.trimmed();
    if (n.isEmpty() || EstPresent(FHauts, n) || EstPresent(FCorps, n) || EstPresent(FBas, n))
        return;
    FCorps.append(n);
}

void TxCalculBlocs::Parcourir(const TxListeInstr& instructions, QStringList& fins)
{
    for (const PxInstr& i : instructions) {
        switch (i->Sorte()) {
        case snPageDef: {
            const auto& p = static_cast<const TxInstrPageDef&>(*i);
            for (const QString& n : p.Hauts)
                AjouterHaut(n);
            for (const QString& n : p.Bas)
                AjouterBas(n);
            break;
        }
        case snImprimer: {
            const auto& p = static_cast<const TxInstrImprimer&>(*i);
            if (p.EstPaire) {
                for (const TxBlocDemande& b : p.Debuts)
                    AjouterCorps(b.Nom);
                // The ends of a later pair come before those of an earlier one.
                QStringList ends;
                for (const QString& f : p.Fins)
                    if (!f.trimmed().isEmpty())
                        ends.append(f);
                // Pair A closed by Z, then pair B closed by Y, leaves Y, Z here, and the body
                // becomes A, B, Y, Z.
                fins = ends + fins;
            } else {
                for (const TxBlocDemande& b : p.Blocs)
                    AjouterCorps(b.Nom);
            }
            break;
        }
        case snInstrSi: {
            const auto& s = static_cast<const TxInstrSi&>(*i);
            // The same fins is passed down, so the ends of a pair inside a branch wait for the end
            // of the loop around the whole condition.
            Parcourir(s.Alors, fins);
            Parcourir(s.Sinon, fins);
            break;
        }
        case snSelon: {
            const auto& s = static_cast<const TxInstrSelon&>(*i);
            for (const auto& c : s.Cas)
                Parcourir(c->Corps, fins);
            Parcourir(s.Sinon, fins);
            break;
        }
        case snFaire:
            ParcourirBoucle(static_cast<const TxInstrFaire&>(*i).Corps);
            break;
        case snPourChaque:
        case snPourIndice:
            ParcourirBoucle(static_cast<const TxInstrPourChaque&>(*i).Corps);
            break;
        default:
            break;
        }
    }
}

void TxCalculBlocs::ParcourirBoucle(const TxListeInstr& instructions)
{
    // A list of its own: ends met in a loop are added before the walk goes on to what follows that
    // loop.
    QStringList fins;
    Parcourir(instructions, fins);
    for (const QString& f : fins)
        AjouterCorps(f);
}

QStringList TxCalculBlocs::Calculer(const TxScript* script)
{
    // Emptied so that one object can serve several scripts; a null script gives an empty list.
    FHauts.clear();
    FCorps.clear();
    FBas.clear();
    // The top level is walked as a loop body: the ends of a pair printed
    // there follow the other body blocks instead of being lost.
    if (script)
        ParcourirBoucle(script->Instructions);
    return FHauts + FCorps + FBas;
}

QStringList CalculerBlocs(const TxScript* script)
{
    TxCalculBlocs c;
    return c.Calculer(script);
}

} // namespace zov::report
