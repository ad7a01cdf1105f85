#pragma once
// The yearly archive of the customer payments (ARCHIVES_REGLEMENTS): for
// each yearly closure, once, a CSV text of every payment dated in the year
// with a commented header, kept whole with the SHA-256 of its UTF-8 bytes.
// Written after the catch-up's closures (Clotures.h), in the background at
// the main window's start, verified on demand.
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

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

    // Builds the archive of a yearly closure and stores it; the new id. On
    // the calling thread's connection (ConnexionCourante).
    static qint64 Ecrire(qint64 idCloture);
    // Writes the archive of each yearly closure that has none, oldest first,
    // archive(annee, rang, nombre) told before each; one written by another
    // workstation at the same moment is left to it. The years it wrote.
    static QVector<int32_t> EcrireManquantes(const std::function<void(int32_t annee, int rang, int nombre)>& archive = {});
    // Main thread only. The same on a background task with its own
    // attachment (core/TacheFond.h): ten years of a big dossier take longer
    // than a login may. fini(years written, failure's sentence or empty)
    // comes back on the main thread. One at a time: asked while one runs,
    // nothing more starts.
    static void EcrireManquantesEnFond(std::function<void(const QVector<int32_t>& annees, const QString& echec)> fini = {});
    // Main thread only. Whether that background writing runs.
    static bool EnFond();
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
