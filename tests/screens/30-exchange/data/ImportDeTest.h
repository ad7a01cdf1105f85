#pragma once
// Small helpers of the import and export tests: a database copy with its
// settings in temporary folders, sheets written to real files by the list
// export and read back by the spreadsheet reader, and mappings by key.
#include "screens/30-exchange/data/ImportBilan.h"

#include "core/FichierTableau.h"
#include "data/lists/Export.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"

#include <QProcess>
#include <QTemporaryDir>

#include <utility>

namespace zov::test {

using TxLignes = QVector<QStringList>;

class TestImport : public ListesFraiches<TestBaseEmbarquee> {
protected:
    // The sheet as the list export writes it (headers, then rows) and the
    // spreadsheet reader reads it back.
    TxTableauFichier Fichier(const QStringList& entetes, const TxLignes& lignes, TxFormatExport format = feCsv)
    {
        QVector<TxColonneExport> colonnes;
        for (const QString& e : entetes)
            colonnes << TxExportListe::ColonneExport(e, tcTexte, 80);
        QVector<QVariantList> valeurs;
        for (const QStringList& l : lignes) {
            QVariantList v;
            for (const QString& t : l)
                v << t;
            valeurs << v;
        }
        const QString chemin =
            FDossier.filePath(QStringLiteral("f%1%2").arg(++FNumero).arg(TxExportListe::Extension(format)));
        TxExportListe::EcrireTableau(chemin, format, colonnes, valeurs);
        return LireFichierTableau(chemin);
    }

    // Every field unmapped, then the given keys on their columns.
    static TxCorrespondanceImport Corr(TxQuoiImport quoi, const QVector<std::pair<const char*, int>>& colonnes)
    {
        const TxChampsImport champs = TxImport::Champs(quoi);
        TxCorrespondanceImport c;
        c.Dimensionner(int(champs.size()));
        for (const auto& [cle, colonne] : colonnes) {
            const int i = c.Index(champs, QLatin1String(cle));
            EXPECT_GE(i, 0) << cle;
            if (i >= 0)
                c.Colonnes[i] = colonne;
        }
        return c;
    }

    static void Fixer(TxCorrespondanceImport& c, TxQuoiImport quoi, const char* cle, const QString& fixe)
    {
        c.Fixes[c.Index(TxImport::Champs(quoi), QLatin1String(cle))] = fixe;
    }

    static void Regles(TxCorrespondanceImport& c, TxQuoiImport quoi, const char* cle, const QString& regles)
    {
        c.Tables[c.Index(TxImport::Champs(quoi), QLatin1String(cle))] = regles;
    }

    // The report of a run as its text.
    static QString Bilan(TxQuoiImport quoi, const TxTableauFichier& t, const TxCorrespondanceImport& c, bool analyse = false)
    {
        return TxImport::Importer(quoi, t, c, analyse).Texte();
    }

    ConfigDeTest FConfig;
    QTemporaryDir FDossier;
    int FNumero = 0;
};

// The system interpreter, whose openpyxl the preparation installs: the
// tests that need it fail without it.
inline QString PythonSysteme() { return QStringLiteral("/usr/bin/python3"); }

// Runs a Python script with arguments; its standard output.
inline QString Python(const QString& script, const QStringList& arguments = {})
{
    QProcess p;
    p.start(PythonSysteme(), QStringList{QStringLiteral("-c"), script} + arguments);
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace zov::test
