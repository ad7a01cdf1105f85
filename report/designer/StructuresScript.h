#pragma once
// The structures of a script as the editor pairs them (Si ... Sinon ... FinSi,
// loops, Selon, Form), found from its coloured tokens without parsing, so
// that unfinished text works; and the first error of a script, found by the
// real parser and marked back at its place. Stateless; never fails.
#include "report/designer/ColorationScript.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov::report {

struct TxEtendue {
    int32_t Debut = 0;
    int32_t Longueur = 0; // 0: empty
    int32_t Ligne = 0;
    int32_t Colonne = 0;

    bool Vide() const { return Longueur <= 0; }
    // A caret just after the last character touches the span.
    bool Touche(int32_t position) const
    {
        return Longueur > 0 && Debut <= position && position <= Debut + Longueur;
    }
    static TxEtendue De(const TxJetonColore& j) { return {j.Debut, j.Longueur, j.Ligne, j.Colonne}; }
    static TxEtendue De(const TxJetonColore& a, const TxJetonColore& b)
    {
        return {a.Debut, b.Debut + b.Longueur - a.Debut, a.Ligne, a.Colonne};
    }
};

enum TxSorteStructure : uint8_t { sbSi, sbFaire, sbPourChaque, sbSelon, sbForm };

struct TxStructure {
    TxSorteStructure Sorte = sbSi;
    TxEtendue Ouverture; // empty for a closing word nothing opened
    QVector<TxEtendue> Intermediaires;
    TxEtendue Fermeture; // empty when never closed
    int32_t Niveau = 0;  // structures open when it opened

    bool Complete() const { return !Ouverture.Vide() && !Fermeture.Vide(); }
};

struct TxAppariement {
    bool Trouve = false;
    TxStructure Structure;

    bool Complet() const { return Trouve && Structure.Complete(); }
};

enum TxSorteEvenementStructure : uint8_t { evOuvre, evMilieu, evFerme };

// One structure word of a line (TxEvenement is the run journal's).
struct TxEvenementStructure {
    TxSorteEvenementStructure Sorte = evOuvre;
    TxSorteStructure Bloc = sbSi;
    bool AvecDeuxPoints = false; // a "Sinon :"
    TxEtendue Etendue;
};

struct TxErreurDirecte {
    bool Trouvee = false;
    int32_t Ligne = 0;
    int32_t Colonne = 0;
    int32_t Longueur = 0; // 0: a caret mark only
    int32_t Debut = 0;
    QString Message; // as raised, with its line prefix
};

// The tokens of one line, comments removed (an element of xJetonsParLigne).
QVector<TxEvenementStructure> xEvenementsDeLaLigne(const TxJetonsColores& jetons);
// Ordered by the opening's position, or the closing's without one.
QVector<TxStructure> xStructures(const QString& texte);
TxAppariement xApparier(const QVector<TxStructure>& structures, int32_t position);
// The mark comes from what the refusal points at (TxCibleRefus), never from its sentence.
TxErreurDirecte xErreurDirecte(const QString& texte, bool formule);

} // namespace zov::report
