#pragma once
// What the PDF tests share: rendered documents built by hand, the objects of
// a written file read back from its cross-reference table, and the outside
// checkers (qpdf, poppler-utils, xmllint) run on the bytes. A test whose
// checker is absent fails under CI=true and is skipped elsewhere.
#include "report/language/DocumentRendu.h"
#include "report/output/PdfA.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zov::test {

// A checker the test needs (tests/support/Controles.h): true when it is
// installed; missing, the test fails under CI=true and is skipped elsewhere.
#define EXIGER_OUTIL(programme)                                                                                        \
    do {                                                                                                               \
        if (!zov::test::OutilPresent(QStringLiteral(programme)))                                                       \
            return;                                                                                                    \
    } while (0)

bool OutilPresent(const QString& programme);

// A workstation without any TrueType font while it lives: a plain PDF then
// writes Arial in the standard Helvetica, the only case it still does.
class TxPosteSansPolices {
public:
    TxPosteSansPolices();
    ~TxPosteSansPolices();
    TxPosteSansPolices(const TxPosteSansPolices&) = delete;
    TxPosteSansPolices& operator=(const TxPosteSansPolices&) = delete;

private:
    QTemporaryDir FVide;
};

struct TxSortieOutil {
    int Code = -1;
    QByteArray Sortie, Erreur;
};
TxSortieOutil Lancer(const QString& programme, const QStringList& arguments);

// A document of that many empty pages, A4.
std::unique_ptr<report::TxDocumentRendu> Document(int pages = 1);
report::TxPrimitive Texte(double x, double y, const QString& texte, const report::TxStyle& style = {});
report::TxPrimitive Image(double x, double y, double largeur, double hauteur, const QString& fichier,
                          const QString& cle = {});
report::TxPrimitive Trait(double x, double y, double x2, double y2, int32_t encre = -1, double epaisseur = 0);
report::TxPrimitive Cadre(double x, double y, double largeur, double hauteur, int32_t encre, int32_t fond = -1,
                          double arrondi = 0);
report::TxStyle Style(const QString& police, double taille = 10, bool gras = false, bool italique = false);

// The objects of a file written by the writer, by number, each the bytes
// between "N 0 obj\n" and "endobj"; empty when the table does not read.
QMap<int, QByteArray> Objets(const QByteArray& pdf);
// The data of a stream object, inflated when it says /FlateDecode.
QByteArray DonneesFlux(const QByteArray& objet);

// A file of the temporary folder holding these bytes; its path.
QString Poser(const QTemporaryDir& dossier, const QString& nom, const QByteArray& octets);

// The writer's bytes, which qpdf --check accepts with exit code 0 exactly
// (3 would mean it repaired something) when qpdf is installed.
QByteArray PdfVerifie(const report::TxDocumentRendu* document, const QString& dossierImages = {});
QByteArray PdfAVerifie(const report::TxDocumentRendu* document, const report::TxOptionsPdfA& options,
                       const QString& dossierImages = {});
// The file rewritten by qpdf --qdf: every stream uncompressed, as written.
QByteArray Qdf(const QByteArray& pdf);
// The content stream of a page (from 0), read through qpdf --qdf.
QString Contenu(const QByteArray& pdf, int page = 0);

// qpdf --check's exit code on the bytes, its output in sortie.
int VerifierQpdf(const QByteArray& pdf, QString* sortie = nullptr);
// The objects of qpdf --json=2: "obj:N 0 R" -> {"value": ...} or {"stream": {"dict": ...}}.
QJsonObject ObjetsQpdf(const QByteArray& pdf);
// pdftotext -layout -enc UTF-8.
QString TexteExtrait(const QByteArray& pdf);
// The output of a poppler tool given the file's path last.
QString Poppler(const QString& programme, const QStringList& options, const QByteArray& pdf,
                QByteArray* erreur = nullptr);
// Page 1 drawn by pdftoppm at that resolution.
QImage Rendu(const QByteArray& pdf, int dpi = 72);

} // namespace zov::test
