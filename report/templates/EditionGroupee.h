#pragma once
// A batch: several documents, each with its own data context, run through
// one template into one combined document (one print job, one PDF, one
// mail). Pages are renumbered, images stored once, journals merged; one page
// limit and one stop serve the whole batch; the first failure ends it and
// keeps what was laid out so far.
#include "report/templates/Impression.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <memory>

namespace zov::report {

struct TxDocumentDuGroupe {
    TxContexteEdition Contexte;
    QString Code; // shown in messages, e.g. the document's number
};
TxDocumentDuGroupe DocumentDuGroupe(const TxContexteEdition& contexte, const QString& code);

struct TxPlaceDuDocument {
    int32_t Rang = 0; // from 1
    QString Code;
    int32_t PremierePage = 0; // 0 when it produced none
    int32_t NbPages = 0;
};

// What the batch preview hook is given.
struct TxDemandeApercuGroupe {
    TxContexteEdition Contexte; // settings shared by the batch
    QVector<TxDocumentDuGroupe> Documents;
};

class TxEditionGroupee {
public:
    // The template is not owned.
    TxEditionGroupee(TxModele* modele, QStringList* journal);
    ~TxEditionGroupee();
    TxEditionGroupee(const TxEditionGroupee&) = delete;
    TxEditionGroupee& operator=(const TxEditionGroupee&) = delete;

    void AjouterDocument(const TxContexteEdition& contexte, const QString& code);
    void AjouterDocument(const TxDocumentDuGroupe& document);
    void Vider() { FDocuments.clear(); }
    int32_t NbDocuments() const { return int32_t(FDocuments.size()); }
    TxDocumentDuGroupe Documents(int32_t indice) const; // std::out_of_range outside

    std::unique_ptr<TxDocumentRendu> Imprimer(const TxDestination& destination);
    std::unique_ptr<TxDocumentRendu> PrendreDocumentInterrompu() { return std::move(FDocumentInterrompu); }

    TxModele* Modele() const { return FModele; }
    QStringList* Journal() const { return FJournal; }
    const QVector<TxPlaceDuDocument>& Places() const { return FPlaces; }
    int32_t NbPages() const { return FNbPages; }
    const TxDocumentRendu* DocumentInterrompu() const { return FDocumentInterrompu.get(); }
    TxImpression* ImpressionCourante() const { return FImpressionCourante; }
    bool ArreteeParUtilisateur() const { return FArreteeParUtilisateur; }

    int32_t LimitePages = 0; // of the whole batch
    bool SansExecute = false;
    bool SansJournal = false;
    bool SansGlobalesAuJournal = false;
    TxRappelPage RappelPage;

private:
    std::unique_ptr<TxDocumentRendu> Executer();
    QString LibelleDocument(int32_t i) const;
    void AjouterRendu(TxDocumentRendu& combine, const TxDocumentRendu* rendu, int32_t i);
    // The failure's sentence with the document it stopped named first (its
    // line apart), kept in the interrupted document.
    QString GarderDocumentInterrompu(std::unique_ptr<TxDocumentRendu>& combine, const TxDocumentRendu* partiel,
                                     int32_t i, const std::exception& erreur);
    void NoterArret(TxDocumentRendu& combine, const QString& texte);

    TxModele* FModele;
    QVector<TxDocumentDuGroupe> FDocuments;
    QVector<TxPlaceDuDocument> FPlaces;
    QStringList* FJournal;
    int32_t FNbPages = 0;
    std::unique_ptr<TxDocumentRendu> FDocumentInterrompu;
    TxImpression* FImpressionCourante = nullptr;
    bool FArreteeParUtilisateur = false;
};

// Its first character in upper case when it is an ASCII lower-case letter.
QString PremiereMajuscule(const QString& texte);

} // namespace zov::report
