#pragma once
// What turns the PDF writer's file into a PDF/A-3B file: the options the
// caller gives (document information, extra XMP, attached files such as a
// Factur-X invoice), the XMP packet, the dates in PDF and XMP forms, the
// sRGB colour profile, and the objects of the attached files. The writer
// itself (report/output/Pdf.h) places them in the file.
#include "platform/rtl/DateHeure.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

namespace zov::report {

struct TxFichierJointPdf {
    QString Nom;      // shown by readers; required, unique whatever the case
    QString TypeMime; // "application/octet-stream" when empty
    QString Relation; // Source, Data, Alternative, Supplement or Unspecified (when empty)
    QString Description;
    QByteArray Octets;
    DateHeure Date; // its modification; empty: the document's
};

struct TxOptionsPdfA {
    QString Titre, Auteur, Sujet, Createur; // each written only when not empty
    QString XmpSupplementaire;              // inserted as it is, trimmed, inside rdf:RDF
    QVector<TxFichierJointPdf> Joints;
    DateHeure Date; // local time; empty: the moment the options are given
};

// A checked, completed copy of the attached files, in the order a reader
// searches them (names of printable ASCII as they are, the others by their
// UTF-16 bytes). Refuses (ExReport) a file without name, a name given twice
// and an unknown relation.
QVector<TxFichierJointPdf> JointsPrepares(const QVector<TxFichierJointPdf>& joints, DateHeure date);

// The sRGB IEC61966-2.1 profile (ICC v2) built into the program; ExReport
// when it cannot be read.
QByteArray ProfilSrgb();
// The resource that holds it.
QString CheminProfilSrgb();

// The XMP packet in UTF-8, one item a line.
QByteArray PaquetXmp(const TxOptionsPdfA& options);
// The dictionary of document information (object 5) without its object lines.
QString InformationsDocument(const TxOptionsPdfA& options);
// The output intent dictionary (object 6).
QString IntentionSortie();

// The local zone's offset from UTC at that date, in minutes; 0 when unknown.
int32_t DecalageUtc(DateHeure date);
// "D:20250114093000+01'00'".
QString DatePdf(DateHeure date);
// "2025-01-14T09:30:00+01:00".
QString DateXmp(DateHeure date);
// A PDF name of the UTF-8 bytes: "text/xml" -> "/text#2Fxml".
QString NomPdf(const QString& texte);
QString EchapperXml(const QString& texte);
// The string of an attached file's name in the name tree and the sort key
// that orders them.
QString ChaineNomJoint(const QString& nom);
QString CleTriJoint(const QString& nom);

} // namespace zov::report
