/*
 * Words a noun with its French article, alone or after « de ». The factories fix the determinant,
 * the trimmed noun and the gender; Texte and ApresDe then pick the article by that determinant
 * when they are called. An object with an empty noun gives an empty text in every form.
 */
#include "core/Objet.h"
#include "core/Langue.h"

#include <iterator>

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
    // Decomposition splits an accented letter into its base and its accent, so « Échéance » is
    // tested as "e".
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

TxObjet TxObjet::Formes(const QString& texte, const QString& apresDe, bool feminin)
{
    TxObjet o(TxDeterminant::dFormes, texte.trimmed(), feminin);
    o.FApresDe = apresDe.trimmed();
    return o;
}

namespace {

// The article before the noun, and its contraction with « de », by determinant.
struct FormesArticle {
    const char* Devant;
    const char* ApresDe;
};
// Indexed by the determinant's value. dSans and dFormes have no row, so the callers must deal with
// them before reading the table. Each text carries its own trailing space, which the elided forms
// lack.
constexpr FormesArticle Articles[] = {{"le ", "du "}, {"la ", "de la "}, {"l'", "de l'"}, {"les ", "des "}};
static_assert(std::size(Articles) == size_t(TxDeterminant::dSans), "one row per article, in the determinants' order");

} // namespace

QString TxObjet::Texte() const
{
    if (FNom.isEmpty())
        return {};
    if (FDeterminant == TxDeterminant::dSans || FDeterminant == TxDeterminant::dFormes)
        return FNom;
    return Traduire(QString::fromLatin1(Articles[int(FDeterminant)].Devant)) + FNom;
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
    if (FDeterminant == TxDeterminant::dFormes)
        return FApresDe;
    // Without an article the choice falls on the noun itself: « client » gives « de client », «
    // avoir » gives « d'avoir ».
    if (FDeterminant == TxDeterminant::dSans)
        return (AVoyelle(FNom) ? Traduire(QStringLiteral("d'")) : Traduire(QStringLiteral("de "))) + FNom;
    return Traduire(QString::fromLatin1(Articles[int(FDeterminant)].ApresDe)) + FNom;
}

TxObjet TxObjet::Suivi(const QString& suite) const
{
    const QString s = suite.trimmed();
    if (s.isEmpty() || FNom.isEmpty())
        return *this;
    TxObjet o = *this;
    o.FNom += u' ' + s;
    // ApresDe reads its own stored text for this determinant, so the words must be added to both:
    // « l'avoir A1 » and « de l'avoir A1 ».
    if (FDeterminant == TxDeterminant::dFormes)
        o.FApresDe += u' ' + s;
    return o;
}

} // namespace zov
