#pragma once
// Templates built in code for the designer's cases: blocks and zones added
// one by one, loaded into a designer through their text.
#include "report/designer/Concepteur.h"
#include "report/templates/EcritureModele.h"

#include "tests/support/Outils.h"
#include "tests/support/Texte.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

namespace zov::report {
inline void PrintTo(const TxRefZone& r, std::ostream* os) { *os << '(' << r.Bloc << ", " << r.Zone << ')'; }
} // namespace zov::report

namespace zov::test {

template <class F>
QString RefusReport(F f)
{
    return Refus<report::ExReport>(f);
}

inline report::TxBloc& Bloc(report::TxModele& m, const QString& nom, double hauteur)
{
    m.Blocs.push_back(std::make_unique<report::TxBloc>());
    m.Blocs.back()->Nom = nom;
    m.Blocs.back()->Hauteur = hauteur;
    return *m.Blocs.back();
}

inline report::TxZone& Zone(report::TxBloc& b, report::TxSorteZone sorte, double x, double y, double l, double h)
{
    auto z = std::make_unique<report::TxZone>();
    z->Sorte = sorte;
    z->X = x;
    z->Y = y;
    z->Largeur = l;
    z->Hauteur = h;
    b.Zones.push_back(std::move(z));
    return *b.Zones.back();
}

inline report::TxZone& Trait(report::TxBloc& b, double x, double y, double x2, double y2)
{
    report::TxZone& z = Zone(b, report::szLigne, x, y, std::abs(x2 - x), std::abs(y2 - y));
    z.X2 = x2;
    z.Y2 = y2;
    return z;
}

inline void Charger(report::TxConcepteur& c, const report::TxModele& m)
{
    c.ChargerTexte(report::TexteModele(m), QStringLiteral("essai"));
}

} // namespace zov::test

namespace zov::test {

// The undo steps the designer holds, counted by undoing them all.
inline int NombreDePas(report::TxConcepteur& c)
{
    int n = 0;
    while (c.PeutAnnuler()) {
        c.Annuler();
        ++n;
    }
    return n;
}

} // namespace zov::test
