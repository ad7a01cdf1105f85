#pragma once
// The yearly archive of the customer payments (ARCHIVES_REGLEMENTS): for
// each yearly closure, once, a CSV text of every payment dated in the year
// with a commented header, kept whole with the SHA-256 of its UTF-8 bytes.
// Written by the start-up catch-up (Clotures.h), verified on demand.
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>

#include <cstdint>

namespace zov {

struct TxArchiveReglements {
    qint64 Id = 0;
    qint64 IdCloture = 0;
    int32_t Annee = 0;
    int32_t Nb = 0;
    Monnaie Total;
    QString NomFichier;
    QString Empreinte;
    DateHeure CreeLe;
    bool Existant = false;
};

struct TxVerificationArchives {
    int32_t Nb = 0;
    // First archive whose text no longer gives its digest, or whose payments
    // are no longer those of the dossier.
    int32_t AnneeRompue = 0;
    // How its payments differ (« RC-000005 : moyen … »); empty when its text
    // no longer gives its digest.
    QString Ecart;

    bool Intactes() const { return AnneeRompue == 0; }
};

class TxArchivesReglements {
public:
    TxArchivesReglements() = delete;

    // Builds the archive of a yearly closure and stores it; the new id.
    static qint64 Ecrire(qint64 idCloture);
    // The text of the archive of a yearly closure, as Ecrire stores it.
    static QString Construire(qint64 idCloture);
    // SHA-256 of the UTF-8 bytes, 64 lower-case hexadecimal digits.
    static QString Empreinte(const QString& texte);
    static TxArchiveReglements DeCloture(qint64 idCloture);
    // The stored text; empty when the archive does not exist.
    static QString Texte(qint64 idArchive);
    // Each stored text against its digest, then its payments against the
    // dossier's (EcartsArchives.h); the first archive that no longer holds.
    static TxVerificationArchives Verifier();

    // Value forms of the file.
    static QString Nettoyer(const QString& valeur);
    static QString Montant(Monnaie montant); // 1234,50 ; -0,50
};

} // namespace zov
