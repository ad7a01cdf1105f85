#pragma once
// A compact JSON writer that keeps members in the order they are written
// (QJsonDocument sorts them) and writes pure ASCII: every character below 32
// or above 127 becomes a "\u" escape of its UTF-16 code unit. Documents sent
// to the maker's sites are compared member by member and measured in bytes.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace zov {

class TxJsonOrdonne {
public:
    // Containers: an object or array opened inside an object takes a name.
    TxJsonOrdonne& Objet(const QString& nom = {});
    TxJsonOrdonne& FinObjet();
    TxJsonOrdonne& Tableau(const QString& nom = {});
    TxJsonOrdonne& FinTableau();
    // Members of the open object (a name) or elements of the open array (no name).
    TxJsonOrdonne& Texte(const QString& nom, const QString& valeur);
    TxJsonOrdonne& Entier(const QString& nom, int64_t valeur);
    TxJsonOrdonne& Booleen(const QString& nom, bool valeur);
    TxJsonOrdonne& Textes(const QString& nom, const QStringList& valeurs);

    const QByteArray& Document() const { return FTexte; }
    QString Texte() const { return QString::fromLatin1(FTexte); }

    // A JSON string literal, quotes included, pure ASCII.
    static QByteArray Chaine(const QString& texte);

private:
    void Avant(const QString& nom);
    QByteArray FTexte;
    std::vector<bool> FPremier; // one per open container: nothing written in it yet
};

} // namespace zov
