#pragma once
// A template built in memory for the page layout, and the journal of a
// rendered document written one short line per event:
//   "2:Corps Imprimer"        a pose on page 2 (", 3/3" for occurrence 3 of 3)
//   "2| SautPagePleine Corps"  the end of page 2, its cause and block
//   "! texte"                  a warning ("# texte" for the other messages)
#include "report/language/DocumentRendu.h"
#include "report/language/ModeleEdition.h"
#include "report/templates/MiseEnPage.h"
#include "tests/report/templates/MesureEssai.h"

#include <QStringList>

#include <memory>

namespace zov::test {

inline QString NomCause(report::TxCauseEvenement c)
{
    static const char* const Noms[] = {
        "Imprimer",       "Groupe",    "DebutPaire", "FinRupture",     "FinHorsCorps",   "FinExplicite",
        "FinEjection",    "FinEjectePage", "FinLignes", "FinScript",   "HautPage",       "BasPage",
        "Repose",         "SautPagePleine", "SautAvant", "SautApres",  "SautEjectePage", "FinScript",
        "Voir",           "Avertissement", "Journal",   "Erreur"};
    return QString::fromLatin1(Noms[c]);
}

inline QStringList Journal(const report::TxDocumentRendu& d)
{
    QStringList r;
    for (const report::TxEvenement& e : d.Journal().EnTableau()) {
        switch (e.Sorte) {
        case report::sePose:
            r << QStringLiteral("%1:%2 %3").arg(e.Page).arg(e.Bloc, NomCause(e.Cause))
                     + (e.Occurrences > 1 ? QStringLiteral(" %1/%2").arg(e.Occurrence).arg(e.Occurrences) : QString());
            break;
        case report::seFinDePage:
            r << QStringLiteral("%1| %2").arg(e.Page).arg(NomCause(e.Cause))
                     + (e.Bloc.isEmpty() ? QString() : QLatin1Char(' ') + e.Bloc);
            break;
        case report::seMessage:
            r << (e.Cause == report::ceAvertissement ? QStringLiteral("! ") : QStringLiteral("# ")) + e.Texte;
            break;
        }
    }
    return r;
}

// Texts of a page's text primitives, in drawing order.
inline QStringList TextesDePage(const report::TxDocumentRendu& d, int page)
{
    QStringList r;
    for (const report::TxPrimitive& p : d.Pages[size_t(page - 1)]->Primitives)
        if (p.Sorte == report::spTexte)
            r << p.Texte;
    return r;
}

class TxEssaiPage {
public:
    report::TxModele Modele; // A4, 10 mm margins: 190 × 277 mm of useful room
    std::shared_ptr<TxMesureEssai> Mesure = std::make_shared<TxMesureEssai>();
    std::shared_ptr<report::TxMiseEnPage> Page;

    report::TxBloc& Bloc(const QString& nom, double hauteur, report::TxAttributsBloc attributs = {})
    {
        auto b = std::make_unique<report::TxBloc>();
        b->Nom = nom;
        b->Hauteur = hauteur;
        b->Attributs = attributs;
        Modele.Blocs.push_back(std::move(b));
        return *Modele.Blocs.back();
    }

    static report::TxZone& Zone(report::TxBloc& b, report::TxSorteZone sorte, double x, double y, double largeur,
                                double hauteur, const QString& texte = {})
    {
        auto z = std::make_unique<report::TxZone>();
        z->Sorte = sorte;
        z->X = x;
        z->Y = y;
        z->Largeur = largeur;
        z->Hauteur = hauteur;
        z->Texte = texte;
        b.Zones.push_back(std::move(z));
        return *b.Zones.back();
    }

    report::TxMiseEnPage& Demarrer()
    {
        Page = std::make_shared<report::TxMiseEnPage>(&Modele, Mesure);
        return *Page;
    }

    report::TxDocumentRendu& Document() { return *Page->Document(); }
    QStringList Evenements() { return Journal(Document()); }
};

} // namespace zov::test
