#pragma once
// The print gateway without windows: the edition context of a print
// request or of one document, and a document's PDF (plain or Factur-X)
// made in memory. The printer and the preview come from ui/impression.
#include "report/output/AssemblageFacturX.h"
#include "report/sources/SourceEditions.h"
#include "report/templates/Impression.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <functional>

namespace zov::report {

// What a screen asks to print, less its window.
struct TxDemandeEdition {
    QString TypeEdition;
    QString LibelleType;
    QString Titre;
    QString Table;
    QString Sql;
    QString Criteres;
    QString OrdreSql;
    QVariantList Valeurs;
    QString NomsEnClair; // "COLONNE=Libellé" lines
    QString Courriel;
    QString Modele;   // the template file to run; empty: chosen by type
    QString Document; // the printed record's id
};

// The application's mail callback for what a request prints (its
// recipient, subject and text drawn from the request), set at start by the
// shell; empty, or answering an empty callback: the context cannot mail.
inline std::function<TxRappelCourriel(const TxDemandeEdition& demande)> SurRappelCourriel;

// A context over a new database source of the open dossier (its folder as
// resources), the type's document or record declared, the calling list set
// with its column captions, and the template: the request's own, else the
// variant of that number (0: the last used, else the first). No Voir nor
// form callback: a window adds its own.
TxContexteEdition ContexteDemande(const TxDemandeEdition& demande, int32_t numero = 0);
// The same without a template: a new one is to be written for the type.
TxContexteEdition ContexteSansModele(const TxDemandeEdition& demande);
// The same for one document of a type.
TxContexteEdition ContexteDocument(const QString& typeEdition, qint64 id, int32_t numero);

// A document template previewed with no document (the designer opened from
// the print settings): the last document of its kind in the dossier is
// declared in the context's source, unless one already is. False when the
// type prints no document or the dossier has none of that kind.
bool DeclarerDernierDocument(TxContexteEdition& contexte, const QString& typeEdition);
// What the designer and its list of templates do before they preview a
// template of that type: a document template whose kind of document the
// source does not hold gets a source of its own with the dossier's last
// document of its kind (DeclarerDernierDocument); a template of a kind a
// screen feeds (ApercusEcrans.h) gets one with what that screen's print
// gives over the dossier's latest rows. Empty when the preview can run, else
// the sentence that says why it cannot.
QString PreparerApercuModele(TxContexteEdition& contexte, const QString& typeEdition);

// Rendered for a PDF: the caller owns the document.
std::unique_ptr<TxDocumentRendu> RendreDocumentType(const QString& typeEdition, qint64 id, int32_t numero,
                                                    QString* dossierImages = nullptr);
QByteArray PdfDocument(const QString& typeEdition, qint64 id, int32_t numero);
// The PDF/A-3 of a Factur-X invoice through the installed assembler; an
// empty XML or a missing assembler is refused before anything runs.
QByteArray PdfFacturX(const QString& typeEdition, qint64 id, const QByteArray& cii, const QString& identifiant,
                      const TxIdentiteFacturX& identite, int32_t numero);
// The same for a document its caller has just read: printed from that
// record, not read again.
QByteArray PdfFacturX(const zov::TxPieceVente& piece, const QByteArray& cii, const QString& identifiant,
                      const TxIdentiteFacturX& identite, int32_t numero);

} // namespace zov::report
