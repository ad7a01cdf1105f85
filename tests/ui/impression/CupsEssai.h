#pragma once
// Print services of a test, never the machine's: TxCupsEssai starts a cupsd
// of its own (configuration, spool, logs and port on 127.0.0.1 in a
// temporary folder) with one queue, "PDF", on the cups-pdf driver's PPD (its
// PostScript step, as on a real PDF printer) and a backend that turns each
// job into a PDF file (Ghostscript) with its title beside it; TxServiceMuet
// is a listener that takes connections and never answers. Each points
// CUPS_SERVER at itself while it lives and gives the previous value back.
#include "tests/support/Controles.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace zov::test {

// CUPS_SERVER for this process, this thread's libcups told to read it again.
class TxServeurCups {
public:
    explicit TxServeurCups(const QString& serveur);
    ~TxServeurCups();
    TxServeurCups(const TxServeurCups&) = delete;
    TxServeurCups& operator=(const TxServeurCups&) = delete;

private:
    QByteArray FAvant;
    bool FAvait = false;
};

class TxCupsEssai {
public:
    TxCupsEssai();
    ~TxCupsEssai();
    TxCupsEssai(const TxCupsEssai&) = delete;
    TxCupsEssai& operator=(const TxCupsEssai&) = delete;

    // cupsd, lpadmin, Ghostscript and the cups-pdf driver are on this machine.
    bool Installe() const { return FInstalle; }
    // The queue takes jobs.
    bool Pret() const { return FPret; }
    // Why it is not ready (with the end of the service's log).
    QString Raison() const { return FRaison; }
    static QString File() { return QStringLiteral("PDF"); }
    // The job's PDF and title once its backend has written them (false after
    // the delay, the service's log in raison).
    bool AttendreTravail(int numero, QByteArray& pdf, QString& titre, QString& raison, int ms = 60000) const;

private:
    QString Journal() const;
    bool Lancer(const QString& programme, const QStringList& arguments, QString& sortie) const;

    bool FInstalle = false, FPret = false;
    QString FRaison;
    QTemporaryDir FDossier{QStringLiteral("/tmp/zov-cups-XXXXXX")};
    QProcess FCupsd;
    QString FServeur;
    std::unique_ptr<TxServeurCups> FEnvironnement;
};

class TxServiceMuet {
public:
    TxServiceMuet();
    ~TxServiceMuet();
    TxServiceMuet(const TxServiceMuet&) = delete;
    TxServiceMuet& operator=(const TxServiceMuet&) = delete;
    bool Ecoute() const { return FSocket >= 0; }
    // "127.0.0.1:port"
    QString Adresse() const { return FAdresse; }

private:
    int FSocket = -1;
    QString FAdresse;
    std::unique_ptr<TxServeurCups> FEnvironnement;
};

} // namespace zov::test

// Skips (with the reason) where this machine has no CUPS to start; where it
// has one, a queue that cannot be made fails under CI=true, since
// tools/preparer.sh installs what it needs.
#define EXIGER_CUPS(cups)                                                                                              \
    do {                                                                                                               \
        if (!(cups).Installe())                                                                                        \
            GTEST_SKIP() << (cups).Raison().toStdString();                                                             \
        if (!(cups).Pret()) {                                                                                          \
            if (zov::test::SousIntegrationContinue())                                                                  \
                FAIL() << (cups).Raison().toStdString();                                                               \
            GTEST_SKIP() << (cups).Raison().toStdString();                                                             \
        }                                                                                                              \
    } while (0)
