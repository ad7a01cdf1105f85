#include "core/Objet.h"
#include "core/Langue.h"

namespace zov {

TxObjet TxObjet::Le(const QString& nom) { return {TxDeterminant::dLe, nom.trimmed(), false}; }

TxObjet TxObjet::La(const QString& nom) { return {TxDeterminant::dLa, nom.trimmed(), true}; }

TxObjet TxObjet::L(const QString& nom, bool feminin) { return {TxDeterminant::dElide, nom.trimmed(), feminin}; }

TxObjet TxObjet::Les(const QString& nom) { return {TxDeterminant::dLes, nom.trimmed(), false}; }

namespace {

// Elided before a vowel, accented or not (none of the program's nouns
// starts with an h).
bool AVoyelle(const QString& nom)
{
    return !nom.isEmpty() && QStringLiteral("aeiouy").contains(nom.normalized(QString::NormalizationForm_D).at(0).toLower());
}

} // namespace

TxObjet TxObjet::Sans(const QString& nom) { return {TxDeterminant::dSans, nom.trimmed(), false}; }

TxObjet TxObjet::Defini(const QString& nom, bool feminin)
{
    const QString n = nom.trimmed();
    if (n.isEmpty())
        return {};
    if (AVoyelle(n))
        return L(n, feminin);
    return feminin ? La(n) : Le(n);
}

TxObjet TxObjet::Formes(const QString& texte, const QString& apresDe)
{
    TxObjet o(TxDeterminant::dFormes, texte.trimmed(), false);
    o.FApresDe = apresDe.trimmed();
    return o;
}

QString TxObjet::Texte() const
{
    if (FNom.isEmpty())
        return {};
    switch (FDeterminant) {
    case TxDeterminant::dLe: return Traduire(QStringLiteral("le ")) + FNom;
    case TxDeterminant::dLa: return Traduire(QStringLiteral("la ")) + FNom;
    case TxDeterminant::dElide: return Traduire(QStringLiteral("l'")) + FNom;
    case TxDeterminant::dLes: return Traduire(QStringLiteral("les ")) + FNom;
    case TxDeterminant::dSans:
    case TxDeterminant::dFormes: break;
    }
    return FNom;
}

QString TxObjet::EnTete() const
{
    QString t = Texte();
    if (!t.isEmpty())
        t[0] = t[0].toUpper();
    return t;
}

QString TxObjet::ApresDe() const
{
    if (FNom.isEmpty())
        return {};
    switch (FDeterminant) {
    case TxDeterminant::dLe: return Traduire(QStringLiteral("du ")) + FNom;
    case TxDeterminant::dLa: return Traduire(QStringLiteral("de la ")) + FNom;
    case TxDeterminant::dElide: return Traduire(QStringLiteral("de l'")) + FNom;
    case TxDeterminant::dLes: return Traduire(QStringLiteral("des ")) + FNom;
    case TxDeterminant::dSans: return (AVoyelle(FNom) ? Traduire(QStringLiteral("d'")) : Traduire(QStringLiteral("de "))) + FNom;
    case TxDeterminant::dFormes: break;
    }
    return FApresDe;
}

TxObjet TxObjet::Suivi(const QString& suite) const
{
    const QString s = suite.trimmed();
    if (s.isEmpty() || FNom.isEmpty())
        return *this;
    TxObjet o = *this;
    o.FNom += u' ' + s;
    if (FDeterminant == TxDeterminant::dFormes)
        o.FApresDe += u' ' + s;
    return o;
}

} // namespace zov
