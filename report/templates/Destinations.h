#pragma once
// Where a finished run goes: a PDF file, the preview (render only), a
// printer or an e-mail. The engine paints nothing and talks to no printer:
// printing and the preview windows plug in through three process-wide
// hooks set by the preview subsystem when it starts; sending mail is the
// application's callback, given a PDF written in the user's private cache.
#include "report/language/DocumentRendu.h"
#include "report/language/Interfaces.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace zov::report {

struct TxContexteEdition;
struct TxDemandeApercuGroupe;

enum TxSortie : uint8_t { rdPdf, rdApercu, rdImprimante, rdCourriel };

struct TxDestination {
    TxSortie Sortie = rdPdf;
    QString Fichier;
    QString Imprimante; // empty: the default printer
    int32_t Exemplaires = 0; // 0 or less counts as 1
    int32_t PremierePage = 0;
    int32_t DernierePage = 0;
    QString Titre; // empty: the template's label (the printer's job, the e-mail's attachment)

    TxDestination() = default;
    // A render-only run is obtained by converting rdApercu.
    TxDestination(TxSortie sortie) : Sortie(sortie) {} // NOLINT(google-explicit-constructor)

    static TxDestination Pdf(const QString& fichier);
    static TxDestination VersImprimante(const QString& nom, int32_t exemplaires);
    static TxDestination ParCourriel();
};

using TxRappelApercu = std::function<void(const TxContexteEdition& contexte)>;
using TxRappelApercuGroupe = std::function<void(const TxDemandeApercuGroupe& demande)>;
using TxRappelImpression =
    std::function<void(TxDocumentRendu& document, const TxDestination& destination, const QString& dossierImages)>;

// Empty until the preview subsystem starts; main thread only.
extern TxRappelApercu xRappelApercu;
extern TxRappelApercuGroupe xRappelApercuGroupe;
extern TxRappelImpression xRappelImpression;

// Every missing folder of the path made owner-only (customer documents go
// there); the last one must be a real folder of the user, not a link.
// ExReport otherwise.
void CreerDossierPrive(const QString& chemin);

// Refuses (ExReport, no line) a destination that cannot be served, before
// anything runs.
void VerifierDestination(const TxDestination& destination, const TxRappelCourriel& rappelCourriel);

// What a delivery did, for the caller's journal line.
struct TxLivraison {
    bool Envoye = true;   // false: the mail was given up
    QString FichierPdf;   // the mail's PDF
};

// Delivers a document that has pages (not for rdApercu). The label titles
// the print job and the mail.
TxLivraison Livrer(TxDocumentRendu& document, const TxDestination& destination, const QString& libelle,
                   const QString& dossierImages, const TxRappelCourriel& rappelCourriel);

void ApercuParRappel(const TxContexteEdition& contexte);

bool EnvoyerParCourriel(TxDocumentRendu* document, const QString& titre, const QString& dossierImages,
                        const TxRappelCourriel& rappel);
bool EnvoyerParCourrielVers(TxDocumentRendu* document, const QString& titre, const QString& dossierImages,
                            const TxRappelCourriel& rappel, QString& fichier);

// A new, empty file of the user's own mail folder (mode 0700, in the cache
// folder, not the shared temporary one), created exclusively so that two
// sends of one title within a second never share a name.
QString FichierCourriel(const QString& titre);
QString NomDeFichierSur(const QString& titre);
QString LibelleImprimante(const QString& nom);
QString RienProduit(TxSortie sortie);

} // namespace zov::report
