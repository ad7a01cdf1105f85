/*
 * Turns print requests into an in-memory TxDocumentRendu plus lists of strings, so that a test can
 * check both what was asked and what came out. Imprimer, ImprimerGroupe and the start blocks of
 * pairs go straight to Poser, which opens pages, appends primitives, journals the pose and moves
 * FY. End blocks wait in FPaires with their evaluator until Fermer hands them to Poser.
 * FPageOuverte and FY tie posing, page numbers and the space test together.
 */
#pragma once
// A page layout for tests: it stacks each block under the previous one, opens
// a page when the block does not fit, writes one text primitive per zone with
// the text the evaluator gives, journals each pose, keeps the end blocks of
// pairs for FermerPaires and Terminer, and notes every call it receives.
// EspaceSuffisant measures like the real layout: a block takes as many lines
// as its longest overflowing zone (texts, fields and formulas without
// statistic, evaluated through the evaluator it is given).
#include "report/language/Types.h"
#include "tests/report/language/MesureFixe.h"

#include <QPair>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zov::report::test {

class TxMiseEnPageNotee : public IxMiseEnPage {
public:
    explicit TxMiseEnPageNotee(const TxModele& m, PxMesure mesure = std::make_shared<TxMesureFixe>())
        : FModele(m), FMesure(std::move(mesure))
    {
        // The page size is copied once, while Bas and Poser read the model at each call: a height
        // changed in the model later moves the page breaks but not these two fields.
        FDocument.LargeurPage = m.LargeurPage;
        FDocument.HauteurPage = m.HauteurPage;
    }

    // One entry per call, in call order. PageDef and ImprimerPaire appear under the plural names
    // they forward to; Page and Document leave no entry.
    QStringList Appels;
    // Texts of the zones in the order the layout asked for them.
    QStringList Textes;

    void PageDef(const QString& h, const QString& b) override { PageDefs({h}, {b}); }

    void Imprimer(const QString& nom, const TxEvaluationZone& eval) override
    {
        // Looked up before the entry is added: an unknown block throws and leaves no trace in
        // Appels. ImprimerGroupe notes its entry first.
        const TxBloc& b = Bloc(nom);
        Appels << QStringLiteral("Imprimer ") + nom;
        Poser(b, eval);
    }

    void ImprimerGroupe(const QVector<TxBlocDemande>& blocs, const TxEvaluationZone& eval) override
    {
        QStringList noms;
        for (const auto& b : blocs)
            noms << (b.Reserve ? u'(' + b.Nom + u')' : b.Nom);
        Appels << QStringLiteral("ImprimerGroupe ") + noms.join(QStringLiteral(", "));
        // Reserve only adds the parentheses in the entry; each block is posed on its own, so a
        // group can spread over two pages.
        for (const auto& b : blocs)
            Poser(Bloc(b.Nom), eval);
    }

    void ImprimerPaire(const QString& d, const QString& f, const TxEvaluationZone& eval) override
    {
        ImprimerPaires({{d, false}}, {f}, eval, eval, false);
    }

    void ImprimerPaires(const QVector<TxBlocDemande>& debuts, const QStringList& fins, const TxEvaluationZone& eval,
                        const TxEvaluationZone& evalFin, bool) override
    {
        QStringList noms;
        for (const auto& b : debuts)
            noms << b.Nom;
        Appels << QStringLiteral("ImprimerPaires ") + noms.join(QStringLiteral(", ")) + QStringLiteral("...")
                      + fins.join(QStringLiteral(", "));
        for (const auto& b : debuts)
            Poser(Bloc(b.Nom), eval);
        // The evaluator is kept to be called at closing, so whatever it refers to must still exist
        // then. An unknown end block also throws only at closing.
        for (const QString& f : fins)
            FPaires.append({f, evalFin});
    }

    void FermerPaires() override
    {
        Appels << QStringLiteral("FermerPaires");
        Fermer();
    }

    void PageDefs(const QStringList& h, const QStringList& b) override
    {
        Appels << QStringLiteral("PageDefs ") + h.join(u',') + QStringLiteral("...") + b.join(u',');
    }

    void EjectePage() override
    {
        Appels << QStringLiteral("EjectePage");
        // The next Poser creates the page, so two ejections in a row add no blank page. Waiting
        // end blocks stay in FPaires.
        FPageOuverte = false;
    }

    void ModifBloc(const QString& nom, const QString& attributs) override
    {
        Appels << QStringLiteral("ModifBloc ") + nom + u' ' + attributs;
    }

    bool EspaceSuffisant(const QStringList& noms, const TxEvaluationZone& eval) override
    {
        Appels << QStringLiteral("EspaceSuffisant ") + noms.join(QStringLiteral(", "));
        double hauteur = 0;
        for (const QString& nom : noms) {
            const TxBloc& b = Bloc(nom);
            int lignes = 1;
            if (eval) {
                for (const auto& z : b.Zones) {
                    const bool donnee = z->Sorte == szTexte || z->Sorte == szChamp || z->Sorte == szFormule;
                    if (!z->Deborde || !donnee || z->Statistique != stAucune || z->Largeur <= 0)
                        continue;
                    const QString texte = eval(*z);
                    Textes << texte;
                    const double largeur = FMesure->LargeurTexte(texte, z->Style);
                    // With 2 mm per character and a zone 40 mm wide, 20 characters give 1 line and
                    // 21 give ceil(1.05) = 2. The 1e-9 keeps rounding noise on an exact fit from
                    // adding a line.
                    lignes = std::max(lignes, int(std::ceil(largeur / z->Largeur - 1e-9)));
                }
            }
            hauteur += b.Hauteur * lignes;
        }
        // With no page open the next block would start a fresh one, hence the whole useful height.
        const double libre = FPageOuverte ? Bas() - FY : FModele.HauteurUtile();
        return hauteur <= libre + 0.01;
    }

    // Without an open page, this is the number the next pose will open: 1 for an empty document, 3
    // after two ejected pages.
    int32_t Page() override { return FPageOuverte ? FDocument.NbPages() : FDocument.NbPages() + 1; }

    void Terminer() override
    {
        Appels << QStringLiteral("Terminer");
        // Closing the pairs comes before the flag is cleared, so end blocks that still fit stay on
        // the current page.
        Fermer();
        FPageOuverte = false;
    }

    TxDocumentRendu* Document() override { return &FDocument; }

    // The texts of one page's primitives, in order.
    QStringList TextesDePage(int page) const
    {
        QStringList r;
        for (const TxPrimitive& p : FDocument.Pages[size_t(page - 1)]->Primitives)
            r << p.Texte;
        return r;
    }

private:
    const TxBloc& Bloc(const QString& nom) const
    {
        const TxBloc* b = FModele.Bloc(nom);
        if (!b)
            throw ExReport(QStringLiteral("Bloc inconnu : \"%1\"").arg(nom));
        return *b;
    }

    double Bas() const { return FModele.HauteurPage - FModele.MargeBas; }

    void Fermer()
    {
        // The last pair opened closes first: end blocks F1, F2 are posed F2 then F1.
        while (!FPaires.isEmpty()) {
            const auto p = FPaires.takeLast();
            Poser(Bloc(p.first), p.second);
        }
    }

    void Poser(const TxBloc& b, const TxEvaluationZone& eval)
    {
        // The test runs once per block: one taller than the page is posed on a fresh page and runs
        // past Bas instead of looping.
        if (!FPageOuverte || FY + b.Hauteur > Bas() + 0.01) {
            FDocument.Pages.push_back(std::make_unique<TxPageRendue>(FDocument.NbPages() + 1));
            FPageOuverte = true;
            FY = FModele.MargeHaut;
        }
        TxPageRendue& page = *FDocument.Pages.back();
        const int32_t premiere = int32_t(page.Primitives.size());
        for (const auto& z : b.Zones) {
            TxPrimitive p;
            p.Texte = eval ? eval(*z) : z->Texte;
            p.X = FModele.MargeGauche + z->X;
            p.Y = FY + z->Y;
            p.Largeur = FMesure->LargeurTexte(p.Texte, z->Style);
            Textes << p.Texte;
            page.Primitives.append(p);
        }
        TxJournalExecution& j = FDocument.Journal();
        if (j.Actif) {
            TxEvenement e;
            e.Sorte = sePose;
            e.Page = page.Numero;
            e.Bloc = b.Nom;
            e.X = FModele.MargeGauche;
            e.Y = FY;
            e.Largeur = FModele.LargeurUtile();
            e.Hauteur = b.Hauteur;
            e.Ligne = j.LigneCourante;
            e.PremierePrimitive = premiere;
            e.NbPrimitives = int32_t(page.Primitives.size()) - premiere;
            // Taken after the zones were evaluated, so the snapshot includes what their evaluation
            // changed.
            if (j.ReleveGlobales)
                e.Globales = j.ReleveGlobales();
            j.Ajouter(e);
        }
        FY += b.Hauteur;
    }

    // A reference: the model must outlive the layout.
    const TxModele& FModele;
    PxMesure FMesure;
    TxDocumentRendu FDocument;
    bool FPageOuverte = false;
    double FY = 0;
    QVector<QPair<QString, TxEvaluationZone>> FPaires;
};

} // namespace zov::report::test
