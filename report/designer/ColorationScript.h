#pragma once
// The coloured tokens of a script or a formula, as the editor paints them,
// and the text addressing that the script-editing routines share.
// Positions are 1-based UTF-16 indexes into the text given (never editor
// positions); CR LF, a lone CR and a lone LF each end a line. Nothing here
// fails: values out of range are brought in, a line the tokenizer rejects is
// one plain token.
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

namespace zov::report {

enum TxCategorieJeton : uint8_t {
    cjStructure,   // opens, continues or closes a structure, or declares
    cjEdition,     // a word of the edition statements
    cjChaine,      // a string literal, quotes included
    cjCommentaire, // from ' or Rem to the end of the line
    cjNombre,      // a number, with its unary minus
    cjIdentifiant, // names, operators, punctuation, unreadable lines
    cjType         // a type name ending a declaration
};

struct TxJetonColore {
    int32_t Debut = 0;    // in the text given
    int32_t Longueur = 0; // at least 1
    int32_t Ligne = 0;
    int32_t Colonne = 0;
    TxCategorieJeton Categorie = cjIdentifiant;
    QString Texte; // the characters covered
};

using TxJetonsColores = QVector<TxJetonColore>;

struct TxLigneColonne {
    int32_t Ligne = 1;
    int32_t Colonne = 1;
};

// Comments included, in text order.
TxJetonsColores xJetonsColores(const QString& texte);
// Without comments, one element per line (a final break gives a last, empty one).
QVector<TxJetonsColores> xJetonsParLigne(const QString& texte);
// What xJetonsParLigne gives, handed over one line at a time, in order,
// without keeping the lines; an exception of f goes out of the call.
void xParcourirLignes(const QString& texte, const std::function<void(const TxJetonsColores&)>& f);
// One line coloured alone; positions still count in the whole text.
TxJetonsColores xJetonsDeLaLigne(const QString& texte, int32_t ligne);

QVector<int32_t> xDebutsDeLignes(const QString& texte);
int32_t xLongueurDeLigne(const QString& texte, int32_t debut);
QStringList xLignes(const QString& texte);
int32_t xPosition(const QString& texte, int32_t ligne, int32_t colonne);
TxLigneColonne xLigneColonne(const QString& texte, int32_t position);
// Not empty, a letter or "_" first, then letters, digits and "_" (Unicode).
bool xEstIdentifiant(const QString& texte);

// The value brought into [bas, haut]; a bound below the other is raised to it.
int32_t xBorner(int32_t valeur, int32_t bas, int32_t haut);

} // namespace zov::report
