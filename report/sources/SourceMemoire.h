#pragma once
// A report data source whose data lives in memory: named tables filled by
// the program, one-record roots, an optional current list, plain-language
// names, default formats and the sources of other databases. It answers the
// seven source interfaces, so a template runs against it as against the
// database. Names ignore case and accents; a failed operation changes nothing.
#include "report/language/Interfaces.h"
#include "report/sources/ListeMemoire.h"
#include "report/sources/TableMemoire.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace zov::report {

class TxSourceMemoire : public IxSource,
                        public IxSourceDictionnaire,
                        public IxSourceRequeteParametree,
                        public IxSourceTableFiltree,
                        public IxSourceBases,
                        public IxSourceListeCourante,
                        public IxSourceListeCouranteFiltree {
public:
    TxSourceMemoire();

    // The source as the engine takes it. The handle does not own: the
    // creator keeps and frees the source.
    PxSource Source() { return PxSource(PxSource(), this); }

    // Replaces a table of the same name; lists opened on the old one keep it.
    TxTableMemoire& CreerTable(const QString& table, const QStringList& champs);
    TxTableMemoire& Table(const QString& table); // raises "Table inconnue"
    bool TableExiste(const QString& table) const;
    void AjouterIndex(const QString& table, const QString& nomIndex, const QStringList& champs);

    void PoserListeCourante(const PxListe& liste); // null clears it
    void DeclarerTableCourante(const QString& table);
    void DeclarerNomEnClair(const QString& table, const QString& champ, const QString& nomEnClair);
    PxListe DeclarerRacine(const QString& nom, const QStringList& champs, const TxValeurs& valeurs,
                           const QString& dossierFichiers = {});
    void DefinirFormatParDefaut(const QString& sorte, const QString& format);
    void DeclarerBase(const QString& chemin, const PxSource& source);

    // Accepted statements are only recorded.
    bool AutoriserExecute = false;
    const QStringList& Executions() const { return FExecutions; }

    // IxSource
    PxListe OuvrirTable(const QString& table, const QString& index) override;
    PxListe OuvrirRequete(const QString& sql) override;
    PxListe OuvrirLiee(const QString& table, const PxListe& de) override;
    PxListe ListeCourante(const QString& index) override;
    QString NomEnClair(const QString& table, const QString& champ) override;
    PxListe Racine(const QString& nom) override;
    QStringList Racines() override { return FNomsRacines; }
    void Executer(const QString& sql) override;
    QString FormatParDefaut(const QString& sorte) override;

    IxSourceDictionnaire* EnDictionnaire() override { return this; }
    IxSourceRequeteParametree* EnRequeteParametree() override { return this; }
    IxSourceTableFiltree* EnTableFiltree() override { return this; }
    IxSourceBases* EnBases() override { return this; }
    IxSourceListeCourante* EnListeCourante() override { return this; }
    IxSourceListeCouranteFiltree* EnListeCouranteFiltree() override { return this; }

    // IxSourceDictionnaire
    QStringList Tables() override { return FNomsTables; }
    QString NomEnClairTable(const QString& table) override { return NomEnClair(table, QString()); }
    QVector<TxChampDecrit> Champs(const QString& table) override;
    QVector<TxIndexDecrit> Index(const QString& table) override;

    PxListe OuvrirRequeteParametree(const QString& sql, const TxValeurs& valeurs) override;
    PxListe OuvrirTableFiltree(const QString& table, const QString& index, const QString& condition,
                               const TxValeurs& valeurs) override;
    PxSource SourceDe(const QString& chemin) override;
    QString TableListeCourante() override;
    PxListe ListeCouranteFiltree(const QString& index, const QString& condition, const TxValeurs& valeurs) override;

private:
    const PxTableMemoire& TableDe(const QString& table) const;
    PxListe Requete(const QString& sql, const TxValeurs* valeurs);

    QHash<QString, PxTableMemoire> FTables;
    QStringList FNomsTables;
    QHash<QString, QString> FNomsEnClair;
    PxListe FListeCourante;
    QString FTableCourante;
    QHash<QString, PxListe> FRacines;
    QStringList FNomsRacines;
    QHash<QString, PxSource> FBases;
    QStringList FExecutions;
    QHash<QString, QString> FFormats;
};

// A value as a query literal in a list's description: numbers with ".",
// quoted texts and ISO dates, "<liste>", NULL.
QString LitteralDescription(const TxValeur& valeur);

} // namespace zov::report
