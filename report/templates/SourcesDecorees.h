#pragma once
// Sources that wrap the application's: one answers the script's current
// list with the calling screen's list, one refuses every Execute (the
// designer's preview must read data, never write it). A wrapper answers
// each optional companion exactly as the wrapped source does: the wrapped
// source's own object, or none.
#include "report/language/Interfaces.h"
#include "report/language/ModeleEdition.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace zov::report {

class TxSourceDecoree : public IxSource {
public:
    // Refuses (ExReport) a missing source.
    explicit TxSourceDecoree(PxSource source);

    PxListe OuvrirTable(const QString& table, const QString& index) override;
    PxListe OuvrirRequete(const QString& sql) override;
    PxListe OuvrirLiee(const QString& table, const PxListe& de) override;
    PxListe ListeCourante(const QString& index) override;
    QString NomEnClair(const QString& table, const QString& champ) override;
    PxListe Racine(const QString& nom) override;
    QStringList Racines() override;
    void Executer(const QString& sql) override;
    QString FormatParDefaut(const QString& sorte) override;

    IxSourceDictionnaire* EnDictionnaire() override { return FDictionnaire; }
    IxSourceRequeteParametree* EnRequeteParametree() override { return FRequeteParametree; }
    IxSourceTableFiltree* EnTableFiltree() override { return FTableFiltree; }
    IxSourceBases* EnBases() override { return FBases; }
    IxSourceListeCourante* EnListeCourante() override { return FTableCourante; }
    IxSourceListeCouranteFiltree* EnListeCouranteFiltree() override { return FListeCouranteFiltree; }

    const PxSource& Source() const { return FSource; }

protected:
    PxSource FSource;
    // The wrapped source's own companions, alive as long as it is.
    IxSourceDictionnaire* FDictionnaire = nullptr;
    IxSourceRequeteParametree* FRequeteParametree = nullptr;
    IxSourceTableFiltree* FTableFiltree = nullptr;
    IxSourceBases* FBases = nullptr;
    IxSourceListeCourante* FTableCourante = nullptr;
    IxSourceListeCouranteFiltree* FListeCouranteFiltree = nullptr;
};

class TxBasesSansExecute;

// The source of a design-time run: reads pass, Execute raises
// ExExecuteNonExecute, which the interpreter notes and steps over; sources
// of other databases come back wrapped the same way.
class TxSourceSansExecute : public TxSourceDecoree {
public:
    explicit TxSourceSansExecute(PxSource source);
    ~TxSourceSansExecute() override;
    void Executer(const QString& sql) override;

private:
    std::unique_ptr<TxBasesSansExecute> FBasesProtegees;
};

class TxBasesSansExecute : public IxSourceBases {
public:
    explicit TxBasesSansExecute(IxSourceBases* interieure) : FInterieure(interieure) {}
    PxSource SourceDe(const QString& chemin) override; // none stays none
    IxSourceBases* Interieure() const { return FInterieure; }

private:
    IxSourceBases* FInterieure;
};

class TxSourceAvecListeCourante : public TxSourceDecoree {
public:
    // With a list, the wrapped source's filtered current list is no longer
    // offered beside it.
    TxSourceAvecListeCourante(PxSource source, PxListe liste);
    // The given list whatever the index; else the wrapped source's.
    PxListe ListeCourante(const QString& index) override;
    const PxListe& Liste() const { return FListe; }

private:
    PxListe FListe;
};

// The application functions a template calls: the script's first, then
// each formula's in template order, each once as first written; a
// formula's read of a global array of the script is no call.
QStringList FonctionsAttendues(TxModele* modele);

} // namespace zov::report
