/*
 * Replaces the program's printer port with functions that read this object's public fields, so a
 * test can change Noms, ParDefaut, FaitLesCopies or Refuser at any time. Each call to Preparer
 * adds an entry to Travaux and returns a printer tied to it, and that printer fills in the rest of
 * the entry when it is destroyed.
 */
#pragma once
// Printers of a test: each job is a PDF file of a temporary folder, with
// the copies and title the job asked for; the workstation's port comes back
// at the end.
#include "ui/impression/Imprimantes.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace zov::test {

struct TxTravailEssai {
    QString Imprimante;
    QString Fichier;
    // Copies and Titre keep their initial values until the job's printer is destroyed.
    int Copies = 0;
    QString Titre;
};

class TxImprimantesEssai {
public:
    explicit TxImprimantesEssai(QStringList noms = {QStringLiteral("Bureau"), QStringLiteral("Atelier")},
                                QString defaut = QStringLiteral("Bureau"))
        : Noms(std::move(noms)), ParDefaut(std::move(defaut))
    {
        TxImprimantes p;
        p.Noms = [this] { return Noms; };
        p.ParDefaut = [this] { return ParDefaut; };
        p.Preparer = [this](const QString& nom) -> std::unique_ptr<QPrinter> {
            // Entries are allocated one by one because the printer keeps a bare pointer to its
            // own: the address holds when the vector grows. The size is read after the addition,
            // so the first file is "travail-1.pdf".
            Travaux.push_back(std::make_unique<TxTravailEssai>());
            TxTravailEssai* t = Travaux.back().get();
            t->Imprimante = nom;
            // Refuser sends the job to a folder that does not exist, so its file cannot be opened.
            t->Fichier = Refuser ? QStringLiteral("/nulle/part/travail.pdf")
                                 : FDossier.filePath(QStringLiteral("travail-%1.pdf").arg(Travaux.size()));
            auto i = std::make_unique<TxImprimanteFichier>(t);
            i->setOutputFormat(QPrinter::PdfFormat);
            i->setOutputFileName(t->Fichier);
            return i;
        };
        p.FaitLesCopies = [this](QPrinter&) { return FaitLesCopies; };
        DefinirImprimantes(p);
    }
    ~TxImprimantesEssai()
    {
        DefinirImprimantes({});
        DefinirImprimanteDuProgramme({});
    }
    // The port's functions hold this object's address, so it must not be copied.
    TxImprimantesEssai(const TxImprimantesEssai&) = delete;
    TxImprimantesEssai& operator=(const TxImprimantesEssai&) = delete;

    QStringList Noms;
    QString ParDefaut;
    bool FaitLesCopies = true;
    bool Refuser = false;
    std::vector<std::unique_ptr<TxTravailEssai>> Travaux;

private:
    class TxImprimanteFichier : public QPrinter {
    public:
        explicit TxImprimanteFichier(TxTravailEssai* t) : QPrinter(QPrinter::HighResolution), FTravail(t) {}
        // Printers must be gone before the TxImprimantesEssai, which owns the entry written here.
        ~TxImprimanteFichier() override
        {
            FTravail->Copies = copyCount();
            FTravail->Titre = docName();
        }

    private:
        TxTravailEssai* FTravail;
    };
    QTemporaryDir FDossier;
};

} // namespace zov::test
