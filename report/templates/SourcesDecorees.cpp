/*
 * Passes reads through to a wrapped source and changes one behaviour at a time. The base
 * constructor copies the wrapped source's companion pointers, and a derived constructor then
 * replaces or clears its copy, so the inline getters of the header answer correctly without being
 * overridden. One derived source refuses Execute, also on sources reached through other databases;
 * another substitutes the current list. FonctionsAttendues stands apart: it gathers the names a
 * template calls from its parsed script and formulas.
 */
#include "report/templates/SourcesDecorees.h"

#include "report/language/Execution.h"
#include "report/templates/Impression.h"

#include <QSet>

namespace zov::report {

TxSourceDecoree::TxSourceDecoree(PxSource source) : FSource(std::move(source))
{
    if (!FSource)
        throw ExReport(QStringLiteral("Aucune source de données à décorer"));
    // These are raw pointers into the wrapped source; FSource keeps that source alive as long as
    // they are in use. They are read once, so a companion that appeared later would not be seen.
    FDictionnaire = FSource->EnDictionnaire();
    FRequeteParametree = FSource->EnRequeteParametree();
    FTableFiltree = FSource->EnTableFiltree();
    FBases = FSource->EnBases();
    FTableCourante = FSource->EnListeCourante();
    FListeCouranteFiltree = FSource->EnListeCouranteFiltree();
}

PxListe TxSourceDecoree::OuvrirTable(const QString& table, const QString& index)
{
    return FSource->OuvrirTable(table, index);
}

PxListe TxSourceDecoree::OuvrirRequete(const QString& sql) { return FSource->OuvrirRequete(sql); }

PxListe TxSourceDecoree::OuvrirLiee(const QString& table, const PxListe& de) { return FSource->OuvrirLiee(table, de); }

PxListe TxSourceDecoree::ListeCourante(const QString& index) { return FSource->ListeCourante(index); }

QString TxSourceDecoree::NomEnClair(const QString& table, const QString& champ)
{
    return FSource->NomEnClair(table, champ);
}

PxListe TxSourceDecoree::Racine(const QString& nom) { return FSource->Racine(nom); }

QStringList TxSourceDecoree::Racines() { return FSource->Racines(); }

void TxSourceDecoree::Executer(const QString& sql) { FSource->Executer(sql); }

QString TxSourceDecoree::FormatParDefaut(const QString& sorte) { return FSource->FormatParDefaut(sorte); }

TxSourceSansExecute::TxSourceSansExecute(PxSource source) : TxSourceDecoree(std::move(source))
{
    if (FBases) {
        // Without this guard, a source obtained through EnBases would still run Execute. The guard
        // is owned here and FBases only borrows it.
        FBasesProtegees = std::make_unique<TxBasesSansExecute>(FBases);
        FBases = FBasesProtegees.get();
    }
}

// Defined out of line because the header only forward-declares TxBasesSansExecute at this point,
// and unique_ptr needs the complete type to delete it.
TxSourceSansExecute::~TxSourceSansExecute() = default;

void TxSourceSansExecute::Executer(const QString&)
{
    throw ExExecuteNonExecute(QStringLiteral("Execute non exécuté en conception"));
}

PxSource TxBasesSansExecute::SourceDe(const QString& chemin)
{
    PxSource s = FInterieure->SourceDe(chemin);
    if (!s)
        return nullptr;
    return std::make_shared<TxSourceSansExecute>(std::move(s));
}

TxSourceAvecListeCourante::TxSourceAvecListeCourante(PxSource source, PxListe liste)
    : TxSourceDecoree(std::move(source)), FListe(std::move(liste))
{
    if (FListe)
        FListeCouranteFiltree = nullptr;
}

PxListe TxSourceAvecListeCourante::ListeCourante(const QString& index)
{
    if (FListe)
        return FListe;
    return FSource->ListeCourante(index);
}

QStringList FonctionsAttendues(TxModele* modele)
{
    if (!modele)
        throw ExReport(QStringLiteral("Aucun modèle : les fonctions attendues ne peuvent pas être relevées"));
    // ScriptAnalyse is dereferenced below, so a model that was not prepared yet is prepared first.
    if (!modele->ScriptAnalyse)
        PreparerModele(modele);
    QStringList r;
    QSet<QString> vus;
    QSet<QString> globaux;
    for (const TxTableauDeclare& t : modele->ScriptAnalyse->Tableaux)
        if (t.EstGlobal)
            globaux.insert(SansAccents(t.Nom));
    // Names are compared by their SansAccents key, but the first spelling met is the one returned.
    // Running the script before the formulas therefore fixes both the order and the spelling.
    const auto ajouter = [&](const QStringList& noms, bool sansGlobaux) {
        for (const QString& n : noms) {
            const QString k = SansAccents(n);
            if (vus.contains(k) || (sansGlobaux && globaux.contains(k)))
                continue;
            vus.insert(k);
            r << n;
        }
    };
    ajouter(ReleverAppels(modele->ScriptAnalyse.get()), false);
    for (const auto& b : modele->Blocs)
        for (const auto& z : b->Zones)
            if (z->Sorte == szFormule && z->FormuleAnalysee)
                ajouter(ReleverAppels(z->FormuleAnalysee.get()), true);
    return r;
}

} // namespace zov::report
