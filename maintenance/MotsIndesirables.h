#pragma once
// The unwanted-words filter of support requests: the text is cut into words
// of letters and digits, each folded (lower case, no accents, ligatures spelt
// out, disguised digits read as letters, runs of one letter reduced to one);
// an entry of the list matches when its folded words equal consecutive words
// of the text. The list is the resource ":/ZOV_MOTS_INDESIRABLES", else the
// file "Zov.MotsIndesirables.json" beside the program. Main thread only.
#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxJetonTexte {
    int32_t Debut = 0;    // from 1, in UTF-16 code units
    int32_t Longueur = 0; // characters of the text the word spans
    QString Forme;
};

struct TxMotTrouve {
    QString Texte; // the entry as written; empty when none matched
    int32_t Debut = 0;
    int32_t Longueur = 0;
};

TxMotTrouve ChercherMotIndesirable(const QString& texte);
QVector<TxJetonTexte> JetonsDuTexte(const QString& texte);
QString FormeCaractere(QChar c);
void ChargerMotsIndesirables();
void ChargerMotsDepuisJson(const QString& json);
// Tests: the table forgotten, the next search loads it again.
void OublierMotsIndesirables();

} // namespace zov
