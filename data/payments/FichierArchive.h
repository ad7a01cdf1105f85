#pragma once
// The yearly archive of the customer payments as a file, written and read
// here only: UTF-8 without byte-order mark, CR LF after every line; eight
// header lines (the program and the year, the tax code, the company, the
// period, the closure's totals, the closure's fingerprint, where the file's
// digest is kept, the column line), then one line per payment. Since 1.6 a
// line ends with the fingerprint before its own in the chain and the exact
// rendering its fingerprint was computed on, so that a controller recomputes
// every fingerprint from the file alone; an older archive has 18 fields.
// ArchivesReglements.h gathers what it holds, EcartsArchives.h compares it.
#include "data/payments/FormesFichiers.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

// The fields of a payment line.
enum : int {
    caOrdre = 0,
    caNumero = 1,
    caNature = 2,
    caDate = 3,
    caCodeClient = 4,
    caClient = 5,
    caMontant = 6,
    caMode = 7,
    caMoyen = 8,
    caReference = 9,
    caBanque = 10,
    caAnnule = 11,
    caMotif = 12,
    caSaisiLe = 13,
    caValideLe = 14,
    caGeste = 15,
    caDocuments = 16,
    caEmpreinte = 17,
    caPrecedente = 18, // since 1.6
    caEcriture = 19,   // since 1.6
    caNbChamps = 20
};

struct TxEnteteArchive {
    int32_t Annee = 0;
    DateHeure Du;
    DateHeure Au;
    qint64 IdCloture = 0;
    int32_t Nb = 0;
    Monnaie Total;
    Monnaie Cumul;
    QString EmpreinteCloture;
    TxSocieteFichier Societe;
};

// One payment as the archive carries it, its values as the dossier holds them.
struct TxLigneArchive {
    qint64 Ordre = 0; // its rank in the chain, 0 when not validated
    QString Numero;
    QString Nature;
    DateHeure Date;
    QString CodeClient;
    QString Client;
    Monnaie Montant;
    QString Mode;
    QString Moyen;
    QString Reference;
    QString Banque;
    QString Annule; // the number of the payment it cancels
    QString Motif;
    DateHeure SaisiLe;
    DateHeure ValideLe;
    QString Geste;
    QString Documents; // "FA2024-0012 150,00 / FA2024-0013 49,90"
    QString Empreinte;
    QString Precedente; // the fingerprint before its own in the chain
    QString Ecriture;   // what its fingerprint covers, exactly
};

struct TxArchiveLue {
    bool Valide = false; // the first header line and the column line were found
    int32_t Annee = 0;
    QString EmpreinteCloture;
    bool AvecEcritures = false;  // its lines carry their renderings (1.6)
    QVector<QStringList> Lignes; // the payments, their fields read back (an exact text as written)
};

// What a payment posed on one document, as « Documents payés » carries it.
struct TxDocumentPaye {
    QString Numero;
    Monnaie Montant;
};

// "Reglements-clients-2025.csv".
QString NomFichierArchive(int32_t annee);
// « FA2024-0012 150,00 / FA2024-0013 49,90 » and back.
QString EcrireDocumentsPayes(const QVector<TxDocumentPaye>& documents);
QVector<TxDocumentPaye> LireDocumentsPayes(const QString& champ);
// The whole text.
QString EcrireArchive(const TxEnteteArchive& entete, const QVector<TxLigneArchive>& lignes);
TxArchiveLue LireArchive(const QString& texte);
// Whether a first line is an archive's.
bool EstPremiereLigneArchive(const QString& ligne);

} // namespace zov
