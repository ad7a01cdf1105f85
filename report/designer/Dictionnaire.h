#pragma once
// What a template can print, read without running its script: the lists it
// declares with the fields of their tables, the source's roots (DefSte
// first) and the run information. A snapshot, rebuilt when the script
// changes; SELECT texts are only read, never sent.
#include "report/language/Interfaces.h"
#include "report/language/ModeleEdition.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov::report {

enum TxSorteRacine : uint8_t {
    srListe,        // a declared list whose table is known
    srApplication,  // a root of the source
    srInformations, // the run information
    srSansNom       // a declared list whose table is known only at run time
};

struct TxFeuille {
    QString Reference;  // as the source knows it
    QString NomEnClair; // the reference when the source has none
    TxSorteChamp Sorte = scInconnue;
    QString TexteScript; // what reads it in a script or a formula
    QString Prefixe;     // what qualifies it in a data zone; empty for a bare name
    QString Champ;
    bool Crochets = false; // written between brackets in the zone
};

struct TxRacine {
    QString Libelle;
    QString Table; // a list's table or a source root's name
    TxSorteRacine Sorte = srListe;
    QString Variable; // the list's script variable
    QVector<TxFeuille> Feuilles;
};

struct TxDictionnaire {
    QVector<TxRacine> Racines;

    // By table or label (not by variable); -1 when none.
    int32_t IndiceRacine(const QString& nom) const;
    // By reference or plain name; -1 when none or the root is out of range.
    int32_t IndiceFeuille(int32_t racine, const QString& nom) const;
};

// Stands for any part of a script text unknown before the run: a text that
// holds it is never a table name.
inline const QString MarqueInconnue = QString(QChar(0x0001));

// The source may be null. Raises ExReport without a template, and the
// parser's ExReport for a script that does not parse.
TxDictionnaire ConstruireDictionnaire(const TxModele* modele, IxSource* source, const QStringList& informations);

// Not empty, only letters, digits and "_".
bool EstNomSimple(const QString& nom);
// A name as a script writes it: itself when simple, else between brackets.
QString NomScript(const QString& nom);
// The main table of a SELECT text, empty when none can be told.
QString TablePrincipaleRequete(const QString& sql);

} // namespace zov::report
