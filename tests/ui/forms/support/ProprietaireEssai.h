#pragma once
// A recording owner of an editable table: its cells in memory, every event
// noted in order ("lire 0,1", "ecrire 0,1=12", "figee 0,2"...), refusals
// and appends on demand.
#include "ui/forms/Tableau.h"

#include <QStringList>
#include <QVector>

namespace zov::test {

class TxProprietaireEssai {
public:
    QVector<QStringList> Cellules;
    QStringList Evenements;
    // The message of a refused write ("" accepts); asked for every write.
    std::function<QString(int ligne, int colonne, const QString& valeur)> Refus;
    bool AjouteLigne = true;
    QVector<QPoint> Figees; // (column, row) frozen
    int NbLectures = 0;

    void Brancher(TZov_Tableau* t, int colonnes, bool avecLigneVide = true)
    {
        FNbColonnes = colonnes;
        t->OnLireCellule = [this](QObject*, int r, int c) {
            ++NbLectures;
            Evenements << QStringLiteral("lire %1,%2").arg(r).arg(c);
            return r < Cellules.size() && c < Cellules[r].size() ? Cellules[r][c] : QString();
        };
        t->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& message) {
            Evenements << QStringLiteral("ecrire %1,%2=%3").arg(r).arg(c).arg(v);
            message = Refus ? Refus(r, c, v) : QString();
            if (!message.isEmpty())
                return false;
            if (r < Cellules.size() && c < Cellules[r].size())
                Cellules[r][c] = v;
            return true;
        };
        t->OnCelluleFigee = [this](QObject*, int r, int c) {
            Evenements << QStringLiteral("figee %1,%2").arg(r).arg(c);
            return Figees.contains(QPoint(c, r));
        };
        t->OnNouvelleLigne = [this, t](QObject*) {
            Evenements << QStringLiteral("nouvelle");
            if (!AjouteLigne)
                return false;
            Cellules.append(QStringList(QVector<QString>(FNbColonnes)));
            t->SetNbLignes(Cellules.size());
            return true;
        };
        t->OnLigneChangee = [this](QObject*, int r) { Evenements << QStringLiteral("ligne %1").arg(r); };
        t->OnCelluleChangee = [this](QObject*, int r, int c) {
            Evenements << QStringLiteral("cellule %1,%2").arg(r).arg(c);
        };
        if (avecLigneVide)
            t->OnLigneVide = [this](QObject*, int r) {
                Evenements << QStringLiteral("vide %1").arg(r);
                return false;
            };
    }
    // The events without the reads and colours of painting.
    QStringList Utiles() const
    {
        QStringList r;
        for (const QString& e : Evenements)
            if (!e.startsWith(QLatin1String("lire")))
                r << e;
        return r;
    }

private:
    int FNbColonnes = 0;
};

} // namespace zov::test
