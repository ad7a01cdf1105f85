#pragma once
// What every step of a migration run shares: the run's report (a summary
// the user reads first and a full journal), its named counters, the
// exceptions that stop a step or end a run, and the routines that write
// figures the French way.
#include "platform/rtl/Exception.h"
#include "platform/rtl/Monnaie.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace zov {

// A refusal found while preparing or reading (folder, file, table, target).
class EMigration : public Exception {
public:
    using Exception::Exception;
};

// A blocking point: the run keeps nothing.
class EBloquant : public Exception {
public:
    using Exception::Exception;
};

// Raised with "essai" at the end of a trial so that its transaction rolls back.
class EEssai : public Exception {
public:
    EEssai() : Exception(QStringLiteral("essai")) {}
};

// The step name and a detail (empty when the step itself starts).
using TxProgression = std::function<void(const QString& etape, const QString& detail)>;

// The format's "%s" and "%d" replaced in order by the arguments ("%%" is a
// percent sign): the report's texts keep the placeholders they are written with.
QString xFormat(const QString& format, std::initializer_list<QString> arguments);
// The singular or the plural format as the count asks (TraduirePluriel: 0
// and 1 take the singular), then filled like xFormat; the count only picks
// the form, the arguments write it (xFormaterEntier or QString::number).
QString xAccorder(int64_t nombre, const QString& singulier, const QString& pluriel, std::initializer_list<QString> arguments);

class TxRapport {
public:
    TxRapport();

    // Summary and journal.
    void Dire(const QString& s);
    void Dire(const QString& format, std::initializer_list<QString> arguments) { Dire(xFormat(format, arguments)); }
    // Journal only.
    void Noter(const QString& s);
    void Noter(const QString& format, std::initializer_list<QString> arguments) { Noter(xFormat(format, arguments)); }
    void Avertir(const QString& s);
    // A table the run looks for and the old base lacks: said in the summary
    // and counted among the points to look at.
    void SignalerAbsence(const QString& s);
    // Summary only: the engine's list of the old tables left behind.
    void Resumer(const QString& s) { FResume << s; }
    void Bloquer(const QString& s);
    void Titre(const QString& s);
    void Etape(const QString& etape);
    // Calls Progression when forced or 250 ms after the last call.
    void Avancer(const QString& detail, bool forcer = false);
    // The journal as UTF-8 with a byte-order mark, lines ended by CR LF;
    // missing folders are made, an existing file replaced. EMigration when
    // it cannot be written.
    void Enregistrer(const QString& fichier) const;
    // The summary, written the same way.
    void EnregistrerResume(const QString& fichier) const;

    const QStringList& Resume() const { return FResume; }
    const QStringList& Journal() const { return FJournal; }
    int32_t NbAvertissements() const { return FNbAvertissements; }
    int32_t NbBloquants() const { return FNbBloquants; }
    int32_t NbAbsences() const { return FNbAbsences; }

    TxProgression Progression;
    // Milliseconds of a monotonic clock, wrapping at 2^32 (tests set their own).
    std::function<uint32_t()> Horloge;

private:
    QStringList FResume;
    QStringList FJournal;
    int32_t FNbAvertissements = 0;
    int32_t FNbBloquants = 0;
    int32_t FNbAbsences = 0;
    QString FEtape;
    uint32_t FDernierAppel = 0;
};

// Named counters, printed in the order of their first use.
class TxCompteursNommes {
public:
    void Ajouter(const QString& cle, int64_t n = 1);
    int64_t Valeur(const QString& cle) const { return FValeurs.value(cle, 0); }
    const QStringList& Cles() const { return FCles; }

private:
    QHash<QString, int64_t> FValeurs;
    QStringList FCles;
};

// UTF-8 with a byte-order mark, lines ended by CR LF; missing folders are
// made, an existing file replaced whole. EMigration naming quoi when it
// cannot be written.
void xEcrireLignes(const QString& fichier, const QStringList& lignes, const QString& quoi);
// "#,##0" with a plain blank between thousands: 1 234 567.
QString xFormaterEntier(int64_t n);
// "#,##0.00", blank thousands, decimal comma: 1 234,50.
QString xFormaterMontant(Monnaie m);
// To the cent, halves away from zero, after 1e-7 is added to the magnitude.
Monnaie xArrondirCentime(double x);
// Upper-cased (a to z only), keeping only 0-9 and A-Z.
QString xCleAlphanum(const QString& s);
// Line breaks made CR LF, then blanks and control characters trimmed.
QString xTexteMultiligne(const QString& s);
// The first L characters of S when it is longer (*coupe true), else S.
QString xTronquer(const QString& s, int longueur, bool* coupe = nullptr);
// The code itself when its upper-cased form is not taken (codes are
// compared ignoring case), else the next free CODE-2, CODE-3..., within
// `longueur` characters.
QString xCodeLibre(const QSet<QString>& pris, const QString& code, int longueur);

} // namespace zov
