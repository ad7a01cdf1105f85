#pragma once
// The count import of a stock-taking: a count file already read into a
// grid (often the count sheet the stock-taking exports, filled in a
// spreadsheet), its proposed column mapping, the catalogue articles it names
// that the stock-taking lacks, and the counts it records line by line,
// matched on reference, batch, serial number and combination. Bad rows are
// counted and reported, never fatal.
#include "core/FichierTableau.h"
#include "data/catalogue/Inventaires.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zov {

struct TxCorrespondanceComptage {
    int32_t ColReference = -1; // 0-based columns, -1 = none
    int32_t ColQuantite = -1;
    int32_t ColLot = -1;
    int32_t ColSerie = -1;
    int32_t ColGamme = -1;
    bool PremiereLigneEnTete = false;
    bool AbsentsAZero = false; // count at 0 every line the file leaves uncounted
};

struct TxBilanComptage {
    int32_t NbLues = 0;
    int32_t NbAjoutees = 0;
    int32_t NbComptees = 0;
    int32_t NbInconnues = 0;
    int32_t NbSansLot = 0;
    int32_t NbSansGamme = 0;
    int32_t NbDoublons = 0;
    int32_t NbQuantiteInvalide = 0;
    int32_t NbSansQuantite = 0;
    int32_t NbSansReference = 0;
    int32_t NbAZero = 0;
    int32_t NbRestantes = 0;
    QStringList Details; // at most DetailsMax row messages
    int32_t NbDetailsOmis = 0;

    static constexpr int DetailsMax = 15;
    void Signaler(const QString& message);
    // The report shown to the user.
    QString Texte() const;
};

// Reference, batch, serial and combination trimmed and upper-cased, the
// combination without any blank, joined by "|".
QString CleComptage(const QString& reference, const QString& lot, const QString& serie, const QString& gamme);

namespace TxInventaires {

TxCorrespondanceComptage CorrespondanceProposee(const TxTableauFichier& tableau);
// The catalogue articles of the file the stock-taking lacks, in one
// transaction; the number of lines added.
int32_t AjouterReferencesDuFichier(int64_t id, const TxInventaire& inventaire, const TxTableauFichier& tableau,
                                   const TxCorrespondanceComptage& correspondance);
TxBilanComptage ImporterComptage(int64_t id, const TxTableauFichier& tableau, const TxCorrespondanceComptage& correspondance);

} // namespace TxInventaires

} // namespace zov
