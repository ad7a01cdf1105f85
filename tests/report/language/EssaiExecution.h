#pragma once
// A run to test: a template built in memory (script, blocks, zones), an
// in-memory source, the recording layout, a text journal and the
// interpreter over them.
#include "report/language/Analyse.h"
#include "report/language/Execution.h"
#include "report/sources/SourceMemoire.h"

#include "tests/report/language/MiseEnPageNotee.h"
#include "tests/support/Texte.h"

#include <QStringList>

#include <memory>
#include <ostream>
#include <vector>

// Texts as they read in a failure's message.
namespace zov::report::test {

class TxEssai {
public:
    TxSourceMemoire Source;
    TxModele Modele;
    std::shared_ptr<TxMiseEnPageNotee> Page;
    QStringList Journal;
    std::unique_ptr<TxExecution> X;

    TxEssai() { Modele.MargeHaut = Modele.MargeBas = 10; }

    void Script(const QString& texte)
    {
        Modele.Script = texte;
        Modele.ScriptAnalyse = AnalyserScript(texte);
    }

    TxBloc& Bloc(const QString& nom, double hauteur = 10)
    {
        auto b = std::make_unique<TxBloc>();
        b->Nom = nom;
        b->Hauteur = hauteur;
        Modele.Blocs.push_back(std::move(b));
        return *Modele.Blocs.back();
    }

    // A field zone: "Liste.Champ" gives a prefix, a lone name none.
    static TxZone& Champ(TxBloc& b, const QString& reference, TxStatistique stat = stAucune)
    {
        TxZone& z = Zone(b, szChamp);
        const qsizetype point = reference.indexOf(u'.');
        if (point > 0) {
            z.Prefixe = reference.left(point);
            z.Champ = reference.mid(point + 1);
        } else {
            z.Champ = reference;
        }
        z.Statistique = stat;
        return z;
    }

    static TxZone& Texte(TxBloc& b, const QString& texte)
    {
        TxZone& z = Zone(b, szTexte);
        z.Texte = texte;
        return z;
    }

    static TxZone& Formule(TxBloc& b, const QString& formule)
    {
        TxZone& z = Zone(b, szFormule);
        z.Formule = formule;
        z.FormuleAnalysee = AnalyserFormule(formule);
        return z;
    }

    static TxZone& Zone(TxBloc& b, TxSorteZone sorte)
    {
        auto z = std::make_unique<TxZone>();
        z->Sorte = sorte;
        z->Largeur = 40;
        z->Hauteur = 5;
        b.Zones.push_back(std::move(z));
        return *b.Zones.back();
    }

    // The interpreter, with the layout unless told otherwise.
    TxExecution& Preparer(bool miseEnPage = true)
    {
        if (miseEnPage)
            Page = std::make_shared<TxMiseEnPageNotee>(Modele);
        X = std::make_unique<TxExecution>(&Modele, Source.Source(), Page, &Journal);
        return *X;
    }

    TxExecution& Executer(const QString& script)
    {
        Script(script);
        if (!X)
            Preparer();
        X->Executer();
        return *X;
    }

    // The value of a one-expression formula, evaluated by the interpreter.
    TxValeur Evaluer(const QString& formule)
    {
        if (!X)
            Preparer();
        FFormules.push_back(AnalyserFormule(formule));
        const TxScript& s = *FFormules.back();
        if (s.Instructions.size() != 1 || !EstInstrExpression(s.Instructions[0]->Sorte()))
            throw ExReport(QStringLiteral("pas une expression : ") + formule);
        return X->Evaluer(static_cast<const TxInstrExpression*>(s.Instructions[0].get())->Expr.get());
    }

    // The texts of the run journal's messages, "ligne : texte" when a line is set.
    QStringList Evenements(TxCauseEvenement cause) const
    {
        QStringList r;
        for (const TxEvenement& e : Page->Document()->Journal().EnTableau())
            if (e.Sorte == seMessage && e.Cause == cause)
                r << (e.Ligne > 0 ? QString::number(e.Ligne) + QStringLiteral(" : ") : QString()) + e.Texte;
        return r;
    }

private:
    std::vector<std::unique_ptr<TxScript>> FFormules;
};

} // namespace zov::report::test
