#pragma once
// An import run over a read and mapped file, and its report. The same run
// serves as an analysis, every line written inside one transaction that is
// always rolled back, and as the import, each line in its own transaction:
// a refused line leaves nothing and the run goes on.
#include "screens/30-exchange/data/Import.h"

namespace zov {

struct TxBilanImport {
    static constexpr int MaxTextes = 40;

    int32_t NbLues = 0; // blank lines are not counted
    int32_t NbCreees = 0;
    int32_t NbMisesAJour = 0;
    int32_t NbIgnorees = 0; // on file while updating is off
    int32_t NbRejetees = 0;
    int32_t NbFamillesCreees = 0;
    int32_t NbMarquesCreees = 0;
    int32_t NbModelesCreees = 0;
    int32_t NbAteliersCrees = 0;
    QStringList Details; // the first refusals
    int32_t NbDetailsOmis = 0;
    bool PreImport = false;
    int32_t NbClientsChanges = 0;
    QStringList ClientsChanges;
    // What reading the file could not cut into rows (a quote never closed).
    QString AvertissementFichier;
    int32_t NbLignesNonSeparees = 0;

    void Signaler(const QString& texte);
    void NoterChangementClient(const QString& texte);
    QString Resume() const;
    QString TexteClientsChanges() const;
    QString TexteDetails() const;
    QString TexteFichier() const;
    QString Texte() const;
};

namespace TxImport {

// EZov before any line is read when the mapping is not of this kind or a
// mandatory field has neither column nor fixed value.
TxBilanImport Importer(TxQuoiImport quoi, const TxTableauFichier& tableau, const TxCorrespondanceImport& corr,
                       bool preImport);
void Parcourir(TxQuoiImport quoi, const TxTableauFichier& tableau, const TxCorrespondanceImport& corr,
               TxBilanImport& bilan);

} // namespace TxImport

} // namespace zov
