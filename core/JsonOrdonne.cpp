/*
 * Builds a JSON text by appending to one byte buffer, with a stack of flags that tells where
 * commas go. Each value or opening bracket first passes through Avant, which writes the comma and
 * the name; a closing bracket pops its container's flag. Calls must be nested by the caller, since
 * the kind of container being closed is not checked.
 */
#include "core/JsonOrdonne.h"

namespace zov {

QByteArray TxJsonOrdonne::Chaine(const QString& texte)
{
    static const char hex[] = "0123456789abcdef";
    QByteArray r;
    r.reserve(texte.size() + 2);
    r += '"';
    for (const QChar c : texte) {
        const char16_t u = c.unicode();
        switch (u) {
        // Each "continue" goes on to the next character of the loop, past the generic escape
        // below.
        case u'"': r += "\\\""; continue;
        case u'\\': r += "\\\\"; continue;
        case u'\b': r += "\\b"; continue;
        case u'\f': r += "\\f"; continue;
        case u'\n': r += "\\n"; continue;
        case u'\r': r += "\\r"; continue;
        case u'\t': r += "\\t"; continue;
        default: break;
        }
        if (u < 32 || u > 127) {
            r += "\\u";
            r += hex[(u >> 12) & 15];
            r += hex[(u >> 8) & 15];
            r += hex[(u >> 4) & 15];
            r += hex[u & 15];
        } else {
            r += char(u);
        }
    }
    r += '"';
    return r;
}

void TxJsonOrdonne::Avant(const QString& nom)
{
    // The flag is true only until the first item, so "[" is followed by no comma. It is cleared in
    // the parent before a nested container pushes its own.
    if (!FPremier.empty()) {
        if (!FPremier.back())
            FTexte += ',';
        FPremier.back() = false;
    }
    // A null name means an array element; an empty but non-null one is still written, as "".
    // Outside a container the name is ignored.
    if (!nom.isNull() && !FPremier.empty()) {
        FTexte += Chaine(nom);
        FTexte += ':';
    }
}

TxJsonOrdonne& TxJsonOrdonne::Objet(const QString& nom)
{
    Avant(nom);
    FTexte += '{';
    FPremier.push_back(true);
    return *this;
}

TxJsonOrdonne& TxJsonOrdonne::FinObjet()
{
    FTexte += '}';
    if (!FPremier.empty())
        FPremier.pop_back();
    return *this;
}

TxJsonOrdonne& TxJsonOrdonne::Tableau(const QString& nom)
{
    Avant(nom);
    FTexte += '[';
    FPremier.push_back(true);
    return *this;
}

TxJsonOrdonne& TxJsonOrdonne::FinTableau()
{
    FTexte += ']';
    if (!FPremier.empty())
        FPremier.pop_back();
    return *this;
}

TxJsonOrdonne& TxJsonOrdonne::Texte(const QString& nom, const QString& valeur)
{
    Avant(nom);
    FTexte += Chaine(valeur);
    return *this;
}

TxJsonOrdonne& TxJsonOrdonne::Entier(const QString& nom, int64_t valeur)
{
    Avant(nom);
    FTexte += QByteArray::number(qlonglong(valeur));
    return *this;
}

TxJsonOrdonne& TxJsonOrdonne::Booleen(const QString& nom, bool valeur)
{
    Avant(nom);
    FTexte += valeur ? "true" : "false";
    return *this;
}

TxJsonOrdonne& TxJsonOrdonne::Textes(const QString& nom, const QStringList& valeurs)
{
    // Inside an open object, the name "b" with x and y gives "b":["x","y"]; the null names keep
    // the elements bare.
    Tableau(nom);
    for (const QString& v : valeurs)
        Texte(QString(), v);
    return FinTableau();
}

} // namespace zov
