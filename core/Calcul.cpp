#include "core/Calcul.h"
#include "core/FormatNombre.h"
#include "core/Types.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace zov {

// The numbers the program shows must read back: its separators are the
// no-break space and the comma that the preparation below handles.
static_assert(SeparateurMilliers == u'\u00A0' && SeparateurDecimal == u',');

namespace {

// Expression = Terme {("+"|"-") Terme}; Terme = Facteur {("*"|"/") Facteur};
// Facteur = "-" Facteur | "+" Facteur | "(" Expression ")" | Nombre.
// The grammar is walked with an explicit stack, one frame per open
// parenthesis, so that a text of any depth cannot exhaust the thread stack.
struct TxAnalyseur {
    QString Texte;
    qsizetype Pos = 0; // index of the current character
    bool Ok = true;

    bool Fin() const { return Pos >= Texte.size(); }
    QChar Courant() const { return Fin() ? QChar(0) : Texte[Pos]; }
    void Avancer() { ++Pos; }

    // The longest run of digits and points, read with "." as separator.
    double Nombre()
    {
        const qsizetype debut = Pos;
        while (!Fin() && ((Courant() >= u'0' && Courant() <= u'9') || Courant() == u'.'))
            Avancer();
        const QByteArray run = QStringView(Texte).mid(debut, Pos - debut).toLatin1();
        if (run.isEmpty() || run == ".") {
            Ok = false;
            return 0;
        }
        double v = 0;
        const char* fin = run.constData() + run.size();
        const auto r = std::from_chars(run.constData(), fin, v, std::chars_format::fixed);
        if (r.ptr != fin) { // two points in one run
            Ok = false;
            return 0;
        }
        if (r.ec == std::errc::result_out_of_range) {
            // Too large (a non-zero integer part) overflows; too small is 0.
            qsizetype entiers = run.indexOf('.');
            if (entiers < 0)
                entiers = run.size();
            for (qsizetype i = 0; i < entiers; ++i)
                if (run[i] != '0')
                    Ok = false;
            return 0;
        }
        return v;
    }

    // An operation whose result leaves the doubles fails as an overflow.
    void Verifier(double v)
    {
        if (!std::isfinite(v))
            Ok = false;
    }

    double Expression()
    {
        struct Cadre {
            double Somme = 0;
            QChar OpSomme; // 0 before the first term
            double Produit = 0;
            QChar OpProduit; // 0 before the first factor
            bool Negatif = false; // signs read before the pending factor
        };
        std::vector<Cadre> pile(1);
        for (;;) {
            // The start of a factor: signs, then "(" or a number.
            Cadre* c = &pile.back();
            while (Courant() == u'-' || Courant() == u'+') {
                if (Courant() == u'-')
                    c->Negatif = !c->Negatif;
                Avancer();
            }
            if (Courant() == u'(') {
                Avancer();
                pile.emplace_back();
                continue;
            }
            double v = Nombre();
            if (!Ok)
                return 0;
            // A factor is complete: fold it in, and close parentheses as far
            // as the text goes.
            for (;;) {
                c = &pile.back();
                if (c->Negatif)
                    v = -v;
                c->Negatif = false;
                if (c->OpProduit == u'*') {
                    c->Produit *= v;
                    Verifier(c->Produit);
                } else if (c->OpProduit == u'/') {
                    if (std::fabs(v) <= 1e-12)
                        Ok = false;
                    else {
                        c->Produit /= v;
                        Verifier(c->Produit);
                    }
                } else {
                    c->Produit = v;
                }
                if (!Ok)
                    return 0;
                if (Courant() == u'*' || Courant() == u'/') {
                    c->OpProduit = Courant();
                    Avancer();
                    break; // next factor
                }
                // The term is complete.
                if (c->OpSomme == u'+')
                    c->Somme += c->Produit;
                else if (c->OpSomme == u'-')
                    c->Somme -= c->Produit;
                else
                    c->Somme = c->Produit;
                Verifier(c->Somme);
                if (!Ok)
                    return 0;
                if (Courant() == u'+' || Courant() == u'-') {
                    c->OpSomme = Courant();
                    c->OpProduit = QChar();
                    Avancer();
                    break; // next term
                }
                // The expression of this level is complete.
                if (pile.size() == 1)
                    return c->Somme;
                if (Courant() != u')') {
                    Ok = false;
                    return 0;
                }
                Avancer();
                v = c->Somme;
                pile.pop_back(); // the parenthesis is the parent's factor
            }
        }
    }
};

} // namespace

bool EstExpression(const QString& texte)
{
    const QString t = Rogner(texte);
    if (t.isEmpty())
        return false;
    if (t[0] == u'=')
        return true;
    for (QChar c : t)
        if (c == u'+' || c == u'*' || c == u'/' || c == u'(' || c == u')')
            return true;
    return t.indexOf(u'-', 1) > 0;
}

QString NormaliserCalcul(const QString& texte)
{
    QString t = Rogner(texte);
    t.remove(QChar(u' '));
    t.remove(QChar(SeparateurMilliers));
    t.remove(QChar(u'\u202F'));
    if (t.startsWith(u'='))
        t.remove(0, 1);
    t.replace(QChar(SeparateurDecimal), u'.');
    return t;
}

bool Calculer(const QString& texte, double& valeur)
{
    valeur = 0;
    TxAnalyseur a;
    a.Texte = NormaliserCalcul(texte);
    if (a.Texte.isEmpty())
        return false;
    double v = 0;
    try {
        v = a.Expression();
    } catch (...) {
        a.Ok = false;
    }
    if (!a.Ok || !a.Fin() || !std::isfinite(v))
        return false;
    valeur = v;
    return true;
}

} // namespace zov
